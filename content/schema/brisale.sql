-- Game database "DB/brisale.db": the client's copy of the static content.
-- Columns are listed in the order the loaders read them; columns marked
-- "text id" hold an id of the string tables.
-- No keys or constraints are declared: readers rely on none, and the row order
-- of the shipped files (insertion order) is part of their content.
-- Tables defined alike in the server copy are in static_shared.sql, which the
-- build runs first.

-- Items, costumes and crafting
CREATE TABLE item (
  id INTEGER,
  code INTEGER,
  gold INTEGER,
  cash INTEGER,
  attribute INTEGER,
  name INTEGER,            -- text id
  description INTEGER,     -- text id
  max_level INTEGER,
  is_group_item INTEGER,
  is_enhancement_item INTEGER,
  jewel_num INTEGER,
  striking_power_up INTEGER,
  defensive_power_up INTEGER,
  agility_up INTEGER,
  hp_up INTEGER,
  mp_up INTEGER,
  mating_count_up INTEGER,
  limited_level INTEGER,
  satiety INTEGER,
  is_available_item INTEGER,
  health INTEGER
);

CREATE TABLE costume_item (
  item_id INTEGER,
  costume_attr INTEGER,
  influence_attr INTEGER,
  offset_x INTEGER,
  offset_y INTEGER,
  layer INTEGER,
  dyeing INTEGER,
  img_file_name TEXT,
  icon_file_name TEXT,
  dye_file_name TEXT
);

CREATE TABLE item_icon_info (
  filename TEXT,
  main_attribute INTEGER,
  sub_attribute INTEGER
);

-- An item's own icon; an item without a row shows the icon of its kind
-- (item_icon_info).
CREATE TABLE item_icon_file (
  item_id INTEGER,
  filename TEXT
);

CREATE TABLE hair_info (
  char_id INTEGER,
  hair_id INTEGER,
  file_path TEXT,
  file_name TEXT,
  icon_name TEXT,
  offset_x INTEGER,
  offset_y INTEGER
);

CREATE TABLE food_obj (
  item_id INTEGER,
  file_name TEXT
);

-- Pets, monsters and skills
CREATE TABLE pet_info (
  type INTEGER,
  name INTEGER,            -- text id
  level INTEGER,
  special_mating_gold INTEGER,
  special_mating_cash INTEGER,
  normal_mating_gold INTEGER,
  normal_mating_cash INTEGER,
  mating_count INTEGER,
  cost INTEGER,
  attribute INTEGER,
  speech INTEGER,          -- text id: "situation|sentence|..."
  gene_help INTEGER,       -- text id: "chromosome,locus,name,dominant,recessive,..."
  mutation_info TEXT,      -- chromosome,locus,percent,unused,...
  injection_info TEXT,     -- groups of 9
  normal_factor_info TEXT, -- groups of 8
  injection_factor_info TEXT, -- groups of 10
  thumbnail_info TEXT      -- x,y
);

CREATE TABLE skill_info_of_skill_db (
  id INTEGER,
  type INTEGER,
  usage INTEGER,
  damage INTEGER,
  cool_time INTEGER,
  available INTEGER,
  single INTEGER,
  effect_id INTEGER,
  icon_path TEXT,
  skill_name INTEGER,      -- text id
  skill_desc INTEGER,      -- text id
  style INTEGER
);

CREATE TABLE skill_effect_info (
  id INTEGER,
  file_name TEXT,
  sound_name TEXT,
  type INTEGER
);

CREATE TABLE dragon_habitat (
  id INTEGER,
  mating_delay INTEGER,
  gold INTEGER,
  cash INTEGER,
  slot_size INTEGER,
  max_size INTEGER,
  addition_gold INTEGER,
  addition_cash INTEGER,
  addition_space_unit INTEGER,
  habitat_name TEXT,       -- display text, not a text id
  sky_obj_filename TEXT,
  terrain_obj_filename TEXT
);

-- Assistant and characters
CREATE TABLE assistant_level_desc (
  level INTEGER,
  "desc" INTEGER           -- text id
);

CREATE TABLE character_info (
  id INTEGER,
  name INTEGER,            -- text id
  file_name TEXT
);

-- World, adventure and activities
CREATE TABLE region_info (
  id INTEGER,
  enable_collection_mode INTEGER,
  enable_freedom_mode INTEGER,
  enable_battle_mode INTEGER,
  enable_exploration_mode INTEGER,
  min_level INTEGER,
  max_level INTEGER,
  adv_info_filename TEXT,
  battle_info_filename TEXT,
  adv_name INTEGER,        -- text id
  btn_name TEXT            -- display text, not a text id
);

CREATE TABLE adventure_type (
  lower_boundary INTEGER,
  upper_boundary INTEGER,
  btn_name INTEGER,        -- text id
  title_name INTEGER,      -- text id
  titlebar_name TEXT,
  buttonbar_name TEXT
);

CREATE TABLE cultivation_resource_info (
  id INTEGER,
  cultivation_id INTEGER,
  filename TEXT,
  ratio REAL
);

-- Texts, start-up and presentation
CREATE TABLE language (
  id INTEGER,
  language_name INTEGER,   -- text id
  table_name TEXT
);

CREATE TABLE font (
  lang_type INTEGER,
  font_style INTEGER,
  font_type INTEGER,
  filename TEXT
);

CREATE TABLE tutorial (
  lang_type INTEGER,
  id INTEGER,
  page INTEGER,
  filename TEXT,
  layer TEXT,
  desc_x INTEGER,
  desc_y INTEGER,
  description INTEGER      -- text id
);

CREATE TABLE credit (
  id INTEGER,
  title TEXT,
  text TEXT
);

CREATE TABLE resolution (
  width INTEGER,
  height INTEGER
);

CREATE TABLE atlas_info (
  filename TEXT
);

CREATE TABLE version (
  info INTEGER
);

CREATE TABLE patch (
  os INTEGER,
  version INTEGER,
  option INTEGER,
  filepath TEXT
);
