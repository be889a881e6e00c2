-- The keeper's assistant: level table, ranks and the characters to choose from.

INSERT INTO assistant_level_stat_table VALUES
  -- level,hp,mp,striking_power,defensive_power,agility,ability_point (level 1: the start; later rows: gains)
  (1,120,40,12,10,10,0),  -- level 1: the starting values
  (2,12,4,2,2,1,1),
  (3,12,4,2,2,2,1),
  (4,12,4,2,2,1,1),
  (5,12,4,2,2,1,1),
  (6,12,4,2,2,2,1),
  (7,12,4,2,2,1,1),
  (8,12,4,2,2,1,1),
  (9,12,4,2,2,2,1),
  (10,14,4,2,2,1,1),
  (11,14,4,2,2,1,1),
  (12,14,4,2,2,2,1),
  (13,14,4,2,2,1,1),
  (14,14,4,2,2,1,1),
  (15,14,5,2,2,2,1),
  (16,14,5,2,2,1,1),
  (17,14,5,2,2,1,1),
  (18,14,5,2,2,2,1),
  (19,14,5,2,2,1,1),
  (20,16,5,2,2,1,1),
  (21,16,5,2,2,2,1),
  (22,16,5,2,2,1,1),
  (23,16,5,2,2,1,1),
  (24,16,5,2,2,2,1),
  (25,16,5,2,2,1,1),
  (26,16,5,2,2,1,1),
  (27,16,5,2,2,2,1),
  (28,16,5,2,2,1,1),
  (29,16,5,2,2,1,1),
  (30,18,6,2,2,2,1);

INSERT INTO assistant_level_desc VALUES
  -- level,desc (the rank reached at that level)
  (1,14400),
  (5,14401),
  (10,14402),
  (20,14403),
  (30,14404);

INSERT INTO character_info VALUES
  -- id,name,file_name (folder under ResourceFiles/Character); ids 1 and 2 are the assistants to choose
  -- from, the rest are townsfolk; talks in event scripts name a speaker by its row (0 Lina ... 4 Nell)
  (1,14101,'Lina'),
  (2,14102,'Rowan'),
  (3,14103,'Maren'),
  (4,14104,'Tobin'),
  (5,14105,'Nell');

INSERT INTO character_info VALUES
  -- the shop keepers' portraits by row: 5 the infirmary's (Nell, who cooks its food and medicine),
  -- 6 the beauty parlor's stylist, 7 the jewelry house's, 8 the egg shop's and the dyed-goods shop's
  (6,14105,'Nell'),
  (7,15000,'Lumi'),
  (8,15401,'Opal'),
  (9,2001,'Bram');
