-- User database template "DB/user.init.db": accounts, characters and all they
-- own. The server's inserts name their columns in the order stored here.
-- "Character key" = user_id, pc_server_num, pc_char_slot_num.
-- No table may share a name with a static table of "DB/server.db": the server
-- names those without a schema prefix and relies on them resolving there.
-- Times are local datetime texts ("datetime('now', 'localtime')").
-- The lookup indexes by character key are made when a save is opened
-- (DB::EnsureUserIndexes), so older saves get them too.

CREATE TABLE version (
  info INTEGER
);

-- Accounts and characters
CREATE TABLE user_info (
  id INTEGER NOT NULL UNIQUE,       -- an account's characters are found by it
  user_id TEXT,
  user_passwd TEXT,
  cash INTEGER
);

CREATE TABLE pc_info (
  user_id INTEGER,
  server_num INTEGER,
  char_slot_num INTEGER,
  char_name TEXT,
  inven_slot_cnt INTEGER,
  gold INTEGER,
  self_introduction TEXT,
  inven_space_cnt INTEGER,
  token INTEGER,
  sel_deck_id INTEGER,
  connect_hours TEXT,               -- time of the last daily-reward claim
  attendance INTEGER                -- daily rewards claimed
);

-- Assistant
CREATE TABLE assistant_info (
  user_id INTEGER,
  pc_server_num INTEGER,
  pc_char_slot_num INTEGER,
  id INTEGER,
  char_id INTEGER,
  health INTEGER,
  is_wait_state INTEGER,
  current_hp INTEGER,
  max_hp INTEGER,
  current_mp INTEGER,
  max_mp INTEGER,
  hair_id INTEGER,
  hair_color INTEGER,
  level INTEGER,
  total_exp INTEGER,
  current_exp INTEGER,
  striking_power INTEGER,
  defensive_power INTEGER,
  agility INTEGER,
  ability_point INTEGER,
  created_time TEXT,
  pure_max_hp INTEGER,
  pure_max_mp INTEGER,
  pure_striking_power INTEGER,
  pure_defensive_power INTEGER,
  pure_agility INTEGER,
  arena_point INTEGER,
  maximum_cost INTEGER,
  current_stamina INTEGER,
  max_stamina INTEGER,
  update_stamina_time TEXT
);

CREATE TABLE assistant_skill (
  user_id INTEGER,
  pc_server_num INTEGER,
  pc_char_slot_num INTEGER,
  assistant_id INTEGER,
  id INTEGER,
  start_time TEXT,
  is_learn INTEGER,
  is_training INTEGER,
  end_training INTEGER,
  current_level INTEGER
);

CREATE TABLE assistant_cure_state (
  user_id INTEGER,
  pc_server_num INTEGER,
  pc_char_slot_num INTEGER,
  assistant_id INTEGER,
  start_time TEXT,
  is_full_recovery INTEGER
);

CREATE TABLE costume_equip_info (
  user_id INTEGER,
  pc_server_num INTEGER,
  pc_char_slot_num INTEGER,
  assistant_id INTEGER,
  item_id INTEGER,
  pc_slot_idx INTEGER,
  pc_inven_idx INTEGER,
  costume_attribute INTEGER,
  is_equip INTEGER
);

CREATE TABLE user_assistant_title (
  user_id INTEGER,
  pc_server_num INTEGER,
  pc_char_slot_num INTEGER,
  assistant_id INTEGER,
  title_id INTEGER,
  acquired_time TEXT
);

-- Dragons
CREATE TABLE dragon_info (
  user_id INTEGER,
  pc_server_num INTEGER,
  pc_char_slot_num INTEGER,
  id INTEGER,
  name TEXT,
  ability_point INTEGER,
  health INTEGER,
  is_wait_state INTEGER,
  current_hp INTEGER,
  max_hp INTEGER,
  current_mp INTEGER,
  max_mp INTEGER,
  level INTEGER,
  total_exp INTEGER,
  current_exp INTEGER,
  striking_power INTEGER,
  defensive_power INTEGER,
  agility INTEGER,
  date_of_birth TEXT,
  hunger INTEGER,
  stress INTEGER,
  cleanliness INTEGER,
  loyalty INTEGER,
  pure_max_hp INTEGER,
  pure_max_mp INTEGER,
  pure_striking_power INTEGER,
  pure_defensive_power INTEGER,
  pure_agility INTEGER,
  user_habitat_id INTEGER,
  habitat_idx INTEGER,
  is_hatching INTEGER,
  arena_point INTEGER,
  hunger_update_time TEXT,
  stress_update_time TEXT,
  cleanliness_update_time TEXT,
  loyalty_update_time TEXT,
  hunger_score INTEGER,
  cleanliness_score INTEGER,
  exp_time TEXT,
  situation INTEGER,
  situation_update_time TEXT,
  type INTEGER,
  mating_count INTEGER
);
-- A new dragon's id is the highest one + 1.
CREATE INDEX dragon_info_by_id ON dragon_info (pc_server_num, id);

CREATE TABLE dragon_genome (
  user_id INTEGER,
  pc_server_num INTEGER,
  pc_char_slot_num INTEGER,
  dragon_id INTEGER,
  cms1 INTEGER, cms2 INTEGER, cms3 INTEGER, cms4 INTEGER, cms5 INTEGER, cms6 INTEGER,
  cms7 INTEGER, cms8 INTEGER, cms9 INTEGER, cms10 INTEGER, cms11 INTEGER, cms12 INTEGER,
  cms13 INTEGER, cms14 INTEGER, cms15 INTEGER, cms16 INTEGER, cms17 INTEGER, cms18 INTEGER,
  cms19 INTEGER, cms20 INTEGER, cms21 INTEGER, cms22 INTEGER,
  sex_cms INTEGER,
  types_of_sex_cms INTEGER,
  x_inactivation_info INTEGER,
  xir1 REAL, xir2 REAL, xir3 REAL, xir4 REAL, xir5 REAL, xir6 REAL, xir7 REAL, xir8 REAL,
  xir9 REAL, xir10 REAL, xir11 REAL, xir12 REAL, xir13 REAL, xir14 REAL, xir15 REAL, xir16 REAL
);

CREATE TABLE dragon_skill (
  user_id INTEGER,
  pc_server_num INTEGER,
  pc_char_slot_num INTEGER,
  dragon_id INTEGER,
  id INTEGER,
  start_time TEXT,
  is_learn INTEGER,
  is_training INTEGER,
  end_training INTEGER,
  current_level INTEGER
);

CREATE TABLE dragon_cure_state (
  user_id INTEGER,
  pc_server_num INTEGER,
  pc_char_slot_num INTEGER,
  dragon_id INTEGER,
  start_time TEXT,
  is_full_recovery INTEGER
);

CREATE TABLE user_dragon_habitat (
  user_id INTEGER,
  pc_server_num INTEGER,
  pc_char_slot_num INTEGER,
  habitat_id INTEGER,
  id INTEGER,
  slot_size INTEGER,
  mating_time TEXT
);

CREATE TABLE user_pet_book (
  user_id INTEGER,
  pc_server_num INTEGER,
  pc_char_slot_num INTEGER,
  pet_type INTEGER
);

-- Items and inventory
CREATE TABLE generated_item (
  id INTEGER,                       -- unique within pc_server_num
  item_id INTEGER,
  current_lev INTEGER,
  dyeing_color INTEGER,
  is_the_current_owner INTEGER,
  user_id INTEGER,
  pc_server_num INTEGER,
  pc_char_slot_num INTEGER,
  created_date TEXT,
  last_update_date TEXT,
  possession_form INTEGER           -- 0 inventory, 1 mail, 2 exchange board
);
-- Every item is looked up by its id, and a new id is the highest one + 1.
CREATE INDEX generated_item_by_id ON generated_item (pc_server_num, id);

CREATE TABLE item_slot (
  user_id INTEGER,
  pc_server_num INTEGER,
  pc_char_slot_num INTEGER,
  id INTEGER,
  current_lev INTEGER,
  count INTEGER,
  dyeing_color INTEGER,
  slot_idx INTEGER,
  inven_idx INTEGER,
  generated_item_id INTEGER
);

CREATE TABLE using_list_of_jewels (
  generated_jewel_item_id INTEGER,
  jewel_item_id INTEGER,
  generated_equip_item_id INTEGER,
  equip_item_id INTEGER,
  user_id INTEGER,
  pc_server_num INTEGER,
  pc_char_slot_num INTEGER,
  pc_equip_slot_idx INTEGER,
  pc_equip_inven_idx INTEGER,
  jewel_slot_idx INTEGER
);

-- Making and shops
CREATE TABLE making_item_state (
  user_id INTEGER,
  pc_server_num INTEGER,
  pc_char_slot_num INTEGER,
  item_id INTEGER,
  local_id INTEGER,
  start_time TEXT,
  item_cnt INTEGER,
  making_id INTEGER,
  is_complete INTEGER
);

CREATE TABLE pc_making_item_list (
  user_id INTEGER,
  pc_server_num INTEGER,
  pc_char_slot_num INTEGER,
  item_id INTEGER
);

CREATE TABLE pc_shop_sell_list (
  user_id INTEGER,
  pc_server_num INTEGER,
  pc_char_slot_num INTEGER,
  local_id INTEGER,
  item_id INTEGER
);

-- Decks, battles and the arena
CREATE TABLE user_deck_info (
  user_id INTEGER,
  pc_server_num INTEGER,
  pc_char_slot_num INTEGER,
  deck_id INTEGER,
  deck_index INTEGER,
  pet_id INTEGER,                   -- NULL: empty position
  leader INTEGER                    -- NULL: not the leader
);

CREATE TABLE battle_info (
  user_id INTEGER,
  pc_server_num INTEGER,
  pc_char_slot_num INTEGER,
  region_id INTEGER,
  id INTEGER,
  battle_time TEXT,
  is_win INTEGER,
  battle_type INTEGER,
  item_cnt INTEGER,
  gold INTEGER,
  cash INTEGER
);

CREATE TABLE battle_items (
  user_id INTEGER,
  pc_server_num INTEGER,
  pc_char_slot_num INTEGER,
  region_id INTEGER,
  battle_id INTEGER,
  item_id INTEGER,
  item_cnt INTEGER
);

CREATE TABLE battle_state (
  user_id INTEGER,
  pc_server_num INTEGER,
  pc_char_slot_num INTEGER,
  enemy_info TEXT
);

CREATE TABLE arena_info (
  id INTEGER PRIMARY KEY,           -- the insert passes NULL for a new row number
  user_id INTEGER,
  pc_server_num INTEGER,
  pc_char_slot_num INTEGER,
  team TEXT,
  point INTEGER,
  uc_user_id INTEGER,
  uc_pc_server_num INTEGER,
  uc_pc_char_slot_num INTEGER,
  uc_team TEXT,
  fight_time TEXT
);

-- Adventure
CREATE TABLE user_adventure_stage_info (
  user_id INTEGER,
  pc_server_num INTEGER,
  pc_char_slot_num INTEGER,
  region_id INTEGER,
  adventure_stage_info_id INTEGER,
  enable_stage INTEGER,
  clear_count INTEGER,
  is_in_progress INTEGER,
  step INTEGER,
  last_updated TEXT,
  last_clear_time TEXT,
  join_a_friend INTEGER,
  friend_user_id INTEGER,
  friend_pc_server_num INTEGER,
  friend_pc_char_slot_num INTEGER,
  friend_dragon_id INTEGER,
  friend_current_hp INTEGER,
  friend_max_hp INTEGER,
  friend_current_mp INTEGER,
  friend_max_mp INTEGER,
  friend_striking_power INTEGER,
  friend_defensive_power INTEGER,
  friend_agility INTEGER,
  frined_deck_index INTEGER,        -- spelled so: the statements name it this way
  state INTEGER,
  last_clear_step INTEGER
);

CREATE TABLE user_adventure_stage_acquisition_list (
  user_id INTEGER,
  pc_server_num INTEGER,
  pc_char_slot_num INTEGER,
  exp INTEGER,
  gold INTEGER,
  cash INTEGER,
  item TEXT                         -- ",item,count,item,count..."
);

CREATE TABLE user_adventure_stage_pick_up_item_info (
  user_id INTEGER,
  pc_server_num INTEGER,
  pc_char_slot_num INTEGER,
  region_id INTEGER,
  adventure_stage_info_id INTEGER,
  step INTEGER,
  item_id INTEGER,
  item_cnt INTEGER,
  pick_up_time TEXT
);

-- Gathering and free activities
CREATE TABLE gather_state (
  user_id INTEGER,
  pc_server_num INTEGER,
  pc_char_slot_num INTEGER,
  assistant_id INTEGER,
  dragon_id INTEGER,
  region_id INTEGER,
  start_time TEXT,
  task_period INTEGER               -- minutes
);

CREATE TABLE gather_complete (
  user_id INTEGER,
  pc_server_num INTEGER,
  pc_char_slot_num INTEGER,
  assistant_id INTEGER,
  dragon_id INTEGER,
  region_id INTEGER,
  id INTEGER,
  start_time TEXT,
  end_time TEXT,
  receipt_of_item INTEGER,
  receipt_time TEXT
);

CREATE TABLE gather_items (
  user_id INTEGER,
  pc_server_num INTEGER,
  pc_char_slot_num INTEGER,
  assistant_id INTEGER,
  dragon_id INTEGER,
  gather_complete_id INTEGER,
  item_id INTEGER,
  item_cnt INTEGER
);

CREATE TABLE free_activities_state (
  user_id INTEGER,
  pc_server_num INTEGER,
  pc_char_slot_num INTEGER,
  dragon_id INTEGER,
  region_id INTEGER,
  start_time TEXT,
  task_period INTEGER               -- minutes
);

CREATE TABLE free_activities_complete (
  user_id INTEGER,
  pc_server_num INTEGER,
  pc_char_slot_num INTEGER,
  dragon_id INTEGER,
  region_id INTEGER,
  id INTEGER,
  start_time TEXT,
  end_time TEXT,
  receipt_of_item INTEGER,
  receipt_time TEXT
);

CREATE TABLE free_activities_items (
  user_id INTEGER,
  pc_server_num INTEGER,
  pc_char_slot_num INTEGER,
  dragon_id INTEGER,
  free_activities_complete_id INTEGER,
  item_id INTEGER,
  item_cnt INTEGER
);

-- Events
CREATE TABLE user_current_event (
  user_id INTEGER,
  pc_server_num INTEGER,
  pc_char_slot_num INTEGER,
  event_id INTEGER,
  number INTEGER,
  start_time TEXT,
  event_pc INTEGER,
  condition_pc INTEGER,
  time_param TEXT,
  value_param INTEGER
);

CREATE TABLE user_complete_event (
  user_id INTEGER,
  pc_server_num INTEGER,
  pc_char_slot_num INTEGER,
  event_id INTEGER,
  number INTEGER,
  start_time TEXT,
  end_time TEXT
);

-- Exchange board, mail and sale board
CREATE TABLE item_exchange_list (
  id INTEGER,
  user_id INTEGER,
  pc_server_num INTEGER,
  pc_char_slot_num INTEGER,
  item_id INTEGER,
  item_attr INTEGER,
  item_color INTEGER,
  price INTEGER,
  item_cnt INTEGER,
  item_current_lev INTEGER,
  stop_selling INTEGER
);
-- Pages of the board walk the posts newest first from an id.
CREATE INDEX item_exchange_list_by_id ON item_exchange_list (id);

CREATE TABLE item_exchange_item_info (
  item_exchange_list_id INTEGER,
  pc_server_num INTEGER,            -- the seller's server
  generated_item_id INTEGER,
  possession INTEGER,
  update_time TEXT
);
CREATE INDEX item_exchange_item_info_by_post ON item_exchange_item_info (item_exchange_list_id);

CREATE TABLE item_exchange_buying_info (
  item_exchange_list_id INTEGER,
  generated_item_id INTEGER,
  user_id INTEGER,
  pc_server_num INTEGER,
  pc_char_slot_num INTEGER,
  buying_time TEXT
);

CREATE TABLE mailbox (
  id INTEGER,
  pc_server_num INTEGER,
  from_user_id INTEGER,
  from_pc_char_slot_num INTEGER,
  to_user_id INTEGER,
  to_pc_char_slot_num INTEGER,
  gold INTEGER,
  date_of_shipment TEXT,
  receipt INTEGER,
  the_date_of_receipt TEXT,
  mail_number INTEGER,
  cash INTEGER,
  token INTEGER
);

-- The server column is named as in generated_item: mail reads join the two
-- tables naturally, which then also matches the server number.
CREATE TABLE mailbox_item (
  mailbox_id INTEGER,
  pc_server_num INTEGER,
  generated_item_id INTEGER
);
CREATE INDEX mailbox_item_by_mail ON mailbox_item (mailbox_id);

CREATE TABLE sale_board_list (
  id INTEGER,
  user_id INTEGER,
  pc_server_num INTEGER,
  pc_char_slot_num INTEGER,
  dragon_id INTEGER,
  price INTEGER,
  post_title TEXT,
  post_desc TEXT,
  stop_selling INTEGER
);
CREATE INDEX sale_board_list_by_id ON sale_board_list (id);

CREATE TABLE sale_board_buying_info (
  sale_board_list_id INTEGER,
  dragon_id INTEGER,
  pc_server_num INTEGER,
  from_user_id INTEGER,
  from_pc_char_slot_num INTEGER,
  to_user_id INTEGER,
  to_pc_char_slot_num INTEGER,
  price INTEGER,
  buying_time TEXT
);

-- Friends and cultivation
CREATE TABLE friend_list (
  user_id INTEGER,
  pc_server_num INTEGER,
  pc_char_slot_num INTEGER,
  friend_user_id INTEGER,
  friend_pc_server_num INTEGER,
  friend_pc_char_slot_num INTEGER,
  state INTEGER,                    -- 1 friends, 2 invitation sent, 3 received
  update_time TEXT
);

CREATE TABLE user_cultivation_list (
  user_id INTEGER,
  pc_server_num INTEGER,
  pc_char_slot_num INTEGER,
  id INTEGER,
  cultivation_list_id INTEGER,
  level INTEGER,
  update_time TEXT
);
