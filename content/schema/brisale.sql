-- Game database "DB/brisale.db": the client's copy of the static content.
-- Columns are listed in the order the loaders read them; columns marked
-- "text id" hold an id of the string tables.
-- No keys or constraints are declared: readers rely on none, and the row order
-- of the shipped files (insertion order) is part of their content.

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

CREATE TABLE making_item_info (
  item_id INTEGER,
  price INTEGER,
  making_time INTEGER,
  level_min INTEGER
);

CREATE TABLE making_ingredient_items (
  item_id INTEGER,
  ingredient_item_id INTEGER,
  number_of_required INTEGER
);

CREATE TABLE order_item_set (
  order_sheet_id INTEGER,
  order_item_id INTEGER
);

CREATE TABLE costume_dyeing_info (
  item_id INTEGER,
  dyeing_id INTEGER,
  rare INTEGER,
  color_r INTEGER,
  color_g INTEGER,
  color_b INTEGER,
  color_a INTEGER,
  price INTEGER,
  level_min INTEGER
);

CREATE TABLE hair_dyeing_info (
  char_id INTEGER,
  hair_id INTEGER,
  dyeing_id INTEGER,
  rare INTEGER,
  color_r INTEGER,
  color_g INTEGER,
  color_b INTEGER,
  color_a INTEGER,
  price INTEGER,
  level_min INTEGER
);

CREATE TABLE char_hair_style_info (
  char_id INTEGER,
  hair_id INTEGER,
  rare INTEGER,
  price INTEGER,
  level_min INTEGER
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

CREATE TABLE random_price_cfg (
  costume_dyeing_random_price INTEGER,
  hair_dyeing_random_price INTEGER,
  char_hair_style_random_price INTEGER
);

CREATE TABLE food_obj (
  item_id INTEGER,
  file_name TEXT
);

-- Shops, lottery machine and decks
CREATE TABLE cash_shop (
  id INTEGER,
  money REAL,
  cash INTEGER
);

CREATE TABLE gold_shop (
  id INTEGER,
  money REAL,
  gold INTEGER
);

CREATE TABLE lottery_machine_info (
  id INTEGER,
  gold INTEGER,
  cash INTEGER,
  token INTEGER
);

CREATE TABLE deck_info (
  id INTEGER,
  size INTEGER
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

CREATE TABLE reference_pet_list (
  id INTEGER,
  type INTEGER,
  cms1 INTEGER, cms2 INTEGER, cms3 INTEGER, cms4 INTEGER,
  cms5 INTEGER, cms6 INTEGER, cms7 INTEGER, cms8 INTEGER,
  cms9 INTEGER, cms10 INTEGER, cms11 INTEGER, cms12 INTEGER,
  cms13 INTEGER, cms14 INTEGER, cms15 INTEGER, cms16 INTEGER,
  cms17 INTEGER, cms18 INTEGER, cms19 INTEGER, cms20 INTEGER,
  cms21 INTEGER, cms22 INTEGER,
  sex_cms INTEGER,
  types_of_sex_cms INTEGER,
  x_inactivation_info INTEGER,
  xir1 REAL, xir2 REAL, xir3 REAL, xir4 REAL,
  xir5 REAL, xir6 REAL, xir7 REAL, xir8 REAL,
  xir9 REAL, xir10 REAL, xir11 REAL, xir12 REAL,
  xir13 REAL, xir14 REAL, xir15 REAL, xir16 REAL,
  attribute INTEGER
);

CREATE TABLE monster_info (
  id INTEGER,
  refer_pet_id INTEGER,
  max_hp INTEGER,
  max_mp INTEGER,
  exp INTEGER,
  striking_power INTEGER,
  defensive_power INTEGER,
  agility INTEGER,
  min_level INTEGER,
  max_level INTEGER,
  item_list TEXT,
  item_drop_rate TEXT,
  skill_list TEXT,
  region_list TEXT,
  emergence_rate TEXT,
  gold INTEGER,
  cash INTEGER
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

CREATE TABLE skill_info_of_pet (
  pet_type INTEGER,
  skill_id INTEGER,
  skill_level INTEGER,
  gene_info TEXT                    -- NULL: granted without a gene condition
);

CREATE TABLE skill_effect_info (
  id INTEGER,
  file_name TEXT,
  sound_name TEXT,
  type INTEGER
);

CREATE TABLE pet_stat_table (
  type INTEGER,
  hp INTEGER,
  mp INTEGER,
  striking_power INTEGER,
  defensive_power INTEGER,
  agility INTEGER,
  ability_point INTEGER
);

CREATE TABLE dragon_nurturing_elements (
  hunger INTEGER,
  stress INTEGER,
  cleanliness INTEGER,
  loyalty INTEGER
);

CREATE TABLE health_info (
  attr INTEGER,
  name INTEGER,            -- text id
  cure_time INTEGER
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
CREATE TABLE assistant_level_stat_table (
  level INTEGER,
  hp INTEGER,
  mp INTEGER,
  striking_power INTEGER,
  defensive_power INTEGER,
  agility INTEGER,
  ability_point INTEGER
);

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

CREATE TABLE cultivation_list (
  id INTEGER,
  item_id INTEGER,
  upgrade_gold INTEGER,
  complete_gold INTEGER,
  delay INTEGER,
  info TEXT                -- harvest count per level, "," separated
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

CREATE TABLE string_en (
  id INTEGER,
  comment TEXT,
  string TEXT
);

CREATE TABLE string_ja (
  id INTEGER,
  comment TEXT,
  string TEXT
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
