-- Server copy "DB/server.db": the static tables the server half reads through
-- the user-database connection (attached as "servrd"). Several display texts
-- that the game database keeps as text ids are plain UTF-8 texts here.
-- No keys or constraints are declared: readers rely on none, and the row order
-- of the shipped files (insertion order) is part of their content.
-- Tables defined alike in the game database are in static_shared.sql, which
-- the build runs first.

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

-- Shops, lotteries and decks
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

-- Server settings and daily rewards
CREATE TABLE mailbox_info (
  minute_to_keep INTEGER,
  viewing_period INTEGER
);

CREATE TABLE comp_of_every_day (
  day INTEGER,
  info TEXT                -- kind,value,value,... (kind 1 item id,count; kind 0 money type,amount)
);

-- Lookup indexes for the server half's reads by key (each one a table scan,
-- or an index SQLite built again on every run, without them). Rows with equal
-- keys still come in stored order.
CREATE INDEX item_by_id ON item (id);
CREATE INDEX making_item_info_by_item ON making_item_info (item_id);
CREATE INDEX making_ingredient_items_by_item ON making_ingredient_items (item_id);
CREATE INDEX order_item_set_by_sheet ON order_item_set (order_sheet_id);
CREATE INDEX skill_info_of_pet_by_type ON skill_info_of_pet (pet_type);
CREATE INDEX reference_pet_list_by_id ON reference_pet_list (id);

-- Texts (the first loading pass reads the string table of the language here)
