-- Fills the server's copy of the static tables from the game database (attached
-- as "game" by the build), so rows that both files hold have one source and
-- cannot drift. Where the server copy keeps a display text instead of a text
-- id, the English text is taken. Row order is kept (rowid order).

INSERT INTO string_en SELECT * FROM game.string_en ORDER BY rowid;
INSERT INTO string_ja SELECT * FROM game.string_ja ORDER BY rowid;

INSERT INTO item
  SELECT id, code, gold, cash, attribute,
         (SELECT string FROM game.string_en s WHERE s.id = g.name ORDER BY s.rowid LIMIT 1),
         (SELECT string FROM game.string_en s WHERE s.id = g.description ORDER BY s.rowid LIMIT 1),
         max_level, is_group_item, is_enhancement_item, jewel_num, striking_power_up, defensive_power_up,
         agility_up, hp_up, mp_up, mating_count_up, limited_level, satiety, is_available_item, health
  FROM game.item g ORDER BY g.rowid;

INSERT INTO costume_info
  SELECT item_id, costume_attr, influence_attr, offset_x, offset_y, layer, dyeing
  FROM game.costume_item ORDER BY rowid;

INSERT INTO making_item_info SELECT * FROM game.making_item_info ORDER BY rowid;
INSERT INTO making_ingredient_items SELECT * FROM game.making_ingredient_items ORDER BY rowid;
INSERT INTO order_item_set SELECT * FROM game.order_item_set ORDER BY rowid;
INSERT INTO costume_dyeing_info SELECT * FROM game.costume_dyeing_info ORDER BY rowid;
INSERT INTO hair_dyeing_info SELECT * FROM game.hair_dyeing_info ORDER BY rowid;
INSERT INTO char_hair_style_info SELECT * FROM game.char_hair_style_info ORDER BY rowid;
INSERT INTO random_price_cfg SELECT * FROM game.random_price_cfg ORDER BY rowid;

INSERT INTO cash_shop SELECT * FROM game.cash_shop ORDER BY rowid;
INSERT INTO gold_shop SELECT * FROM game.gold_shop ORDER BY rowid;
INSERT INTO lottery_machine_info SELECT * FROM game.lottery_machine_info ORDER BY rowid;
INSERT INTO deck_info SELECT * FROM game.deck_info ORDER BY rowid;

INSERT INTO pet_info
  SELECT type, name, level, special_mating_gold, special_mating_cash, normal_mating_gold, normal_mating_cash,
         mating_count, cost, attribute
  FROM game.pet_info ORDER BY rowid;
INSERT INTO reference_pet_list SELECT * FROM game.reference_pet_list ORDER BY rowid;
INSERT INTO monster_info SELECT * FROM game.monster_info ORDER BY rowid;

INSERT INTO skill_info_of_skill_db
  SELECT id, type, usage, damage, cool_time, available, single, effect_id, icon_path,
         (SELECT string FROM game.string_en s WHERE s.id = g.skill_name ORDER BY s.rowid LIMIT 1),
         (SELECT string FROM game.string_en s WHERE s.id = g.skill_desc ORDER BY s.rowid LIMIT 1),
         style
  FROM game.skill_info_of_skill_db g ORDER BY g.rowid;
INSERT INTO skill_info_of_pet SELECT * FROM game.skill_info_of_pet ORDER BY rowid;
INSERT INTO pet_stat_table SELECT * FROM game.pet_stat_table ORDER BY rowid;
INSERT INTO dragon_nurturing_elements SELECT * FROM game.dragon_nurturing_elements ORDER BY rowid;
INSERT INTO health_info SELECT * FROM game.health_info ORDER BY rowid;

INSERT INTO dragon_habitat
  SELECT id, mating_delay, gold, cash, slot_size, max_size, addition_gold, addition_cash, addition_space_unit
  FROM game.dragon_habitat ORDER BY rowid;

INSERT INTO assistant_level_stat_table SELECT * FROM game.assistant_level_stat_table ORDER BY rowid;
INSERT INTO character_info
  SELECT id, (SELECT string FROM game.string_en s WHERE s.id = g.name ORDER BY s.rowid LIMIT 1)
  FROM game.character_info g ORDER BY g.rowid;

INSERT INTO region_info
  SELECT id, enable_collection_mode, enable_freedom_mode, enable_battle_mode, enable_exploration_mode,
         min_level, max_level
  FROM game.region_info ORDER BY rowid;
INSERT INTO cultivation_list SELECT * FROM game.cultivation_list ORDER BY rowid;
