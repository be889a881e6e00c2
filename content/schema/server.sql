-- Server copy "DB/server.db": the static tables the server half reads through
-- the user-database connection (attached as "servrd"). Several display texts
-- that the game database keeps as text ids are plain UTF-8 texts here.
-- No keys or constraints are declared: readers rely on none, and the row order
-- of the shipped files (insertion order) is part of their content.

-- Items, costumes and crafting
CREATE TABLE item (
  id INTEGER,
  code INTEGER,
  gold INTEGER,
  cash INTEGER,
  attribute INTEGER,
  name TEXT,
  description TEXT,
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

CREATE TABLE costume_info (
  item_id INTEGER,
  costume_attribute INTEGER,
  influence_attribute INTEGER,
  offset_x INTEGER,
  offset_y INTEGER,
  layer INTEGER,
  enable_dyeing INTEGER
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

CREATE TABLE random_price_cfg (
  costume_dyeing_random_price INTEGER,
  hair_dyeing_random_price INTEGER,
  char_hair_style_random_price INTEGER
);

-- Shops, lotteries and decks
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

CREATE TABLE lottery_hair_list (
  char_id INTEGER,
  hair_id INTEGER,
  level INTEGER,
  probability INTEGER,
  lottery_type INTEGER
);

CREATE TABLE lottery_costume_list (
  item_id INTEGER,
  current_lev INTEGER,
  count INTEGER,
  dyeing_color INTEGER,
  level INTEGER,
  probability INTEGER,
  lottery_type INTEGER
);

CREATE TABLE lottery_egg_list (
  ref_pet_id INTEGER,
  level INTEGER,
  probability INTEGER,
  lottery_type INTEGER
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
  attribute INTEGER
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
  skill_usage INTEGER,
  damage INTEGER,
  cool_time INTEGER,
  available INTEGER,
  single INTEGER,
  effect_id INTEGER,
  icon_path TEXT,
  skill_name TEXT,
  skill_desc TEXT,
  style INTEGER
);

CREATE TABLE skill_info_of_pet (
  pet_type INTEGER,
  skill_id INTEGER,
  skill_level INTEGER,
  gene_info TEXT                    -- NULL: granted without a gene condition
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
  addition_space_unit INTEGER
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

CREATE TABLE character_info (
  id INTEGER,
  name TEXT
);

-- World, adventure and activities
CREATE TABLE region_info (
  id INTEGER,
  enable_collection_mode INTEGER,
  enable_freedom_mode INTEGER,
  enable_battle_mode INTEGER,
  enable_exploration_mode INTEGER,
  min_level INTEGER,
  max_level INTEGER
);

CREATE TABLE adventure_stage_info (
  region_id INTEGER,
  id INTEGER,
  script_name TEXT,
  fall_back_time TEXT,              -- local datetime text; NULL: no end
  dayofweek INTEGER,               -- 1 (Sunday) .. 7; NULL: every day
  month INTEGER,                    -- 1 .. 12; NULL: every month
  week INTEGER                      -- week of the year + 1; NULL: every week
);

CREATE TABLE gather_region_item_list (
  region_id INTEGER,
  item_id INTEGER,
  item_percentage INTEGER
);

CREATE TABLE free_activities_region_item_list (
  region_id INTEGER,
  item_id INTEGER,
  item_percentage INTEGER
);

CREATE TABLE free_activities_region_exp_list (
  region_id INTEGER,
  normal_exp INTEGER,
  weighted_value INTEGER
);

CREATE TABLE cultivation_list (
  id INTEGER,
  item_id INTEGER,
  upgrade_gold INTEGER,
  complete_gold INTEGER,
  delay INTEGER,
  info TEXT                -- harvest count per level, "," separated
);

-- Server settings and daily rewards
CREATE TABLE mailbox_info (
  minute_to_keep INTEGER,
  viewing_period INTEGER
);

CREATE TABLE comp_of_every_day (
  day INTEGER,
  info TEXT                -- kind,value,value,... (kind 1 item id,count; kind 0 money type,amount)
);

-- Texts (the first loading pass reads the string table of the language here)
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
