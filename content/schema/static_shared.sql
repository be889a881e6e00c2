-- Static tables whose definitions the game database "DB/brisale.db" and the
-- server's copy "DB/server.db" share: written once here and run first when
-- either file is built. Tables that differ between the two (text ids in one,
-- texts in the other) stay in their own file.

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

CREATE TABLE assistant_level_stat_table (
  level INTEGER,
  hp INTEGER,
  mp INTEGER,
  striking_power INTEGER,
  defensive_power INTEGER,
  agility INTEGER,
  ability_point INTEGER
);

CREATE TABLE cultivation_list (
  id INTEGER,
  item_id INTEGER,
  upgrade_gold INTEGER,
  complete_gold INTEGER,
  delay INTEGER,
  info TEXT                -- harvest count per level, "," separated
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
