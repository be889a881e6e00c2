-- Dragon species with their genetics lists, reference dragons (eggs, the first
-- dragon, wild monsters), species skills, skills and their effects, and monsters.
-- Genes documented for the keeper's species (chromosome,locus): body size (0,0),
-- horns (0,4), wings (2,5), flame sac (3,1), river sense (4,3); DNA injection
-- moves a donor's gene to (4,3) and silences (4,9).

INSERT INTO pet_info VALUES
  -- type,name,level,special_mating_gold,special_mating_cash,normal_mating_gold,normal_mating_cash,mating_count,cost,attribute (element: 1 fire, 2 water, 3 wood),
  -- speech,gene_help,mutation_info,injection_info,normal_factor_info,injection_factor_info,thumbnail_info
  (1,13001,1,3000,30,800,0,5,1,1,13101,13201,'0,0,3,0,0,4,2,0,2,5,2,0,3,1,1,0','2,4,3,4,3,4,9,60,3000,3,0,0,4,3,4,9,60,3000','0,0,1,0.1,2,0.05,0,0,2,5,1,0.08,2,0.04,0,0','4,9,4,3,1,0.15,2,0.08,0,0','0,-12'),  -- Hearthling Drake
  (2,13002,1,3000,30,800,0,5,1,2,13102,13202,'0,0,3,0,0,4,2,0,2,5,2,0,3,1,1,0','1,3,1,4,3,4,9,60,3000,3,0,0,4,3,4,9,60,3000','0,0,1,0.1,2,0.05,0,0,2,5,1,0.08,2,0.04,0,0','4,9,4,3,1,0.15,2,0.08,0,0','0,-16'),  -- Brookfin Wyvern
  (3,13003,1,3000,30,800,0,5,1,3,13103,13203,'0,0,3,0,0,4,2,0,2,5,2,0,3,1,1,0','1,3,1,4,3,4,9,60,3000,2,4,3,4,3,4,9,60,3000','0,0,1,0.1,2,0.05,0,0,2,5,1,0.08,2,0.04,0,0','4,9,4,3,1,0.15,2,0.08,0,0','0,-8'),  -- Mossback Wyrm
  (4,13004,1,0,0,0,0,0,1,3,13104,13204,'0,0,2,0','','0,0,1,0.1,2,0.05,0,0','','0,-10'),  -- Sprig Wyrmling
  (5,13005,8,0,0,0,0,0,2,1,13105,13205,'0,0,2,0','','0,0,1,0.1,2,0.05,0,0','','0,-10'),  -- Ashen Salamander
  (6,13006,15,0,0,0,0,0,2,2,13106,13206,'0,0,2,0','','0,0,1,0.1,2,0.05,0,0','','0,-10'),  -- Mire Serpent
  (7,13007,2,0,0,0,0,0,1,3,13107,13207,'0,0,2,0','','0,0,1,0.1,2,0.05,0,0','','0,-10');  -- Pebble Drakelet

INSERT INTO pet_stat_table VALUES
  -- type,hp,mp,striking_power,defensive_power,agility,ability_point
  (1,60,30,12,10,9,0),  -- Hearthling Drake
  (2,55,36,10,9,12,0),  -- Brookfin Wyvern
  (3,70,26,10,13,7,0),  -- Mossback Wyrm
  (4,40,10,6,4,5,0),  -- Sprig Wyrmling
  (5,120,40,20,14,16,0),  -- Ashen Salamander
  (6,200,60,28,22,18,0),  -- Mire Serpent
  (7,55,12,8,9,4,0);  -- Pebble Drakelet

INSERT INTO skill_info_of_pet VALUES
  -- pet_type,skill_id,skill_level,gene_info (chromosome,locus,homozygous dominant,heterozygous,homozygous recessive; NULL: always)
  (1,0,1,NULL),
  (1,1,1,'3,1,1,1,0'),
  (1,5,1,'0,0,1,0,0'),
  (1,9,1,'0,0,1,0,0'),
  (1,8,1,'0,4,1,0,0'),
  (1,4,3,'0,4,0,1,0'),
  (2,0,1,NULL),
  (2,2,1,NULL),
  (2,7,1,NULL),
  (2,18,1,'0,4,0,1,0'),
  (2,13,1,'2,5,1,1,0'),
  (2,10,1,'0,0,0,0,1'),
  (2,15,3,'4,3,1,1,0'),
  (3,0,1,NULL),
  (3,3,1,NULL),
  (3,12,1,'0,0,1,1,0'),
  (3,7,1,'2,5,0,0,1'),
  (3,17,2,'0,4,0,1,0'),
  (4,0,1,NULL),
  (5,0,1,NULL),
  (5,1,1,NULL),
  (6,0,1,NULL),
  (6,19,1,NULL),
  (7,0,1,NULL);

INSERT INTO reference_pet_list (id, type, attribute) VALUES
  -- id,type,attribute (1 sold at the egg shop, 2 a wild monster, 4 a prize); the genome columns come from
  -- genomes/ref_<id>.genome
  (0,1,0),  -- the first dragon of every keeper: Hearthling, male, Ll HH Ww FF rr
  (1,1,1),  -- Hearthling egg, male, LL Hh ww Ff
  (2,1,1),  -- Hearthling egg, female, Ll hh WW FF
  (3,2,1),  -- Brookfin egg, male, Ll hh WW RR
  (4,2,5),  -- Brookfin egg, female, ll Hh Ww Rr
  (5,3,1),  -- Mossback egg, male, LL HH ww
  (6,3,4),  -- Mossback egg, female, Ll Hh Ww (lottery prize)
  (10,4,2),  -- wild Sprig Wyrmling
  (11,5,2),  -- wild Ashen Salamander
  (12,6,2),  -- wild Mire Serpent
  (13,7,2),  -- wild Pebble Drakelet
  (14,3,2);  -- the Mossback Elder of Mossglen

INSERT INTO skill_info_of_skill_db VALUES
  -- id (its position in the table),type,usage (mp),damage (%),cool_time (turns),available,single,effect_id,icon_path,skill_name,skill_desc,style
  -- cool_time of a lasting effect: set in its side's turn t, it ends as its holder's turn t + cool_time begins,
  -- so it binds cool_time - 1 of the holder's turns (0 for one that guards only until its holder acts again)
  (0,8192,0,100,0,1,1,0,'ResourceFiles/Icon/Skill/skill_0.lsf',12000,12100,0),  -- Strike (the basic attack of every unit)
  (1,2,8,140,2,1,1,1,'ResourceFiles/Icon/Skill/skill_1.lsf',12001,12101,1),  -- Flame Breath
  -- each keeper's species' element attack (a drain waits for its user to run low, which few battles bring)
  (2,2,8,130,2,1,1,2,'ResourceFiles/Icon/Skill/skill_2.lsf',12002,12102,1),  -- Tidal Spray
  (3,2,8,130,2,1,1,3,'ResourceFiles/Icon/Skill/skill_3.lsf',12003,12103,1),  -- Vine Lash
  (4,1,0,60,0,1,1,0,'ResourceFiles/Icon/Skill/skill_4.lsf',12004,12104,2),  -- Quick Reflex (now and then turns a landed blow back on its attacker)
  (5,4,15,180,4,1,0,4,'ResourceFiles/Icon/Skill/skill_5.lsf',12005,12105,1),  -- Roar of the Wyrm
  (6,32,5,0,3,1,1,0,'ResourceFiles/Icon/Skill/skill_6.lsf',12006,12106,3),  -- Lulling Scales (puts the target to sleep)
  (7,2048,6,30,0,1,1,5,'ResourceFiles/Icon/Skill/skill_7.lsf',12007,12107,3),  -- Soothing Hum (heals one ally)
  (8,1024,0,0,3,1,0,0,'ResourceFiles/Icon/Skill/skill_8.lsf',12008,12108,2),  -- Battle Fervor (its user's next two actions)
  (9,16384,0,10,0,1,0,0,'ResourceFiles/Icon/Skill/skill_9.lsf',12009,12109,2),  -- Hearty Constitution
  (10,32768,0,10,0,1,0,0,'ResourceFiles/Icon/Skill/skill_10.lsf',12010,12110,2),  -- Deep Reserves
  (11,65536,0,8,0,1,0,0,'ResourceFiles/Icon/Skill/skill_11.lsf',12011,12111,2),  -- Sharp Talons
  (12,131072,0,8,0,1,0,0,'ResourceFiles/Icon/Skill/skill_12.lsf',12012,12112,2),  -- Stone Hide
  (13,262144,0,8,0,1,0,0,'ResourceFiles/Icon/Skill/skill_13.lsf',12013,12113,2),  -- Tailwind
  (14,524288,0,0,0,1,0,0,'ResourceFiles/Icon/Skill/skill_14.lsf',12014,12114,2),  -- Ward of Stillness (no damage to its user until it acts again)
  (15,1048576,0,0,0,1,0,0,'ResourceFiles/Icon/Skill/skill_15.lsf',12015,12115,2),  -- Turnabout (may reflect a skill until its user acts again)
  (16,2097152,0,0,3,1,0,0,'ResourceFiles/Icon/Skill/skill_16.lsf',12016,12116,2),  -- Hushing Gaze (silences the target's next two actions)
  (17,67108864,0,0,0,1,0,0,'ResourceFiles/Icon/Skill/skill_17.lsf',12017,12117,2),  -- Lucky Scale
  (18,64,10,0,3,1,1,6,'ResourceFiles/Icon/Skill/skill_18.lsf',12018,12118,3),  -- Numbing Sting
  -- the wild ones' drains, used once their user runs low
  (19,8,8,130,2,1,1,2,'ResourceFiles/Icon/Skill/skill_19.lsf',12019,12119,1),  -- Leeching Spray
  (20,16,8,130,2,1,1,3,'ResourceFiles/Icon/Skill/skill_20.lsf',12020,12120,1);  -- Sapping Thorns

INSERT INTO skill_effect_info VALUES
  -- id (skills name an effect by its position),file_name,sound_name,type
  (0,'ResourceFiles/Effect/bite.xml','ResourceFiles/Sounds/Effect/bite.wav',0),
  (1,'ResourceFiles/Effect/flame_breath.xml','ResourceFiles/Sounds/Effect/fire.wav',0),
  (2,'ResourceFiles/Effect/tidal_spray.xml','ResourceFiles/Sounds/Effect/water.wav',0),
  (3,'ResourceFiles/Effect/vine_lash.xml','ResourceFiles/Sounds/Effect/vine.wav',0),
  (4,'ResourceFiles/Effect/wyrm_roar.xml','ResourceFiles/Sounds/Effect/roar.wav',1),
  (5,'ResourceFiles/Effect/soothing_hum.xml','ResourceFiles/Sounds/Effect/heal.wav',1),
  (6,'ResourceFiles/Effect/numbing_sting.xml','ResourceFiles/Sounds/Effect/sting.wav',0);

INSERT INTO monster_info VALUES
  -- id,refer_pet_id,max_hp,max_mp,exp,striking_power,defensive_power,agility,min_level,max_level,
  -- item_list,item_drop_rate (%),skill_list,region_list,emergence_rate,gold,cash
  -- the wild monsters of the hunts and the first flight, met by a keeper's first dragons
  (1,10,40,10,12,6,4,5,1,3,'101,106','30,15','0,20','0,1','40,50',12,0),  -- Sprig Wyrmling
  (2,13,55,12,18,8,9,4,2,5,'103,104,34','25,10,5','0,12','0,2','30,40',18,0),  -- Pebble Drakelet
  (3,11,90,40,50,7,10,8,4,8,'107,105,186,32','20,10,2,4','0,1,15','2','60',60,0),  -- Ashen Salamander
  (4,12,130,60,80,8,11,9,6,10,'108,110,187','25,10,2','0,19,16,18','3','70',95,0),  -- Mire Serpent
  (5,14,1000,50,150,14,12,6,5,7,'109,188,33','40,10,15','0,20,5,12,17','1','5',200,1),  -- Mossback Elder (met in Mossglen's hunts)
  -- the stages' monsters, met by a party: a dragon's blow deals some ten times its striking
  -- power, so their hit points are a few of the party's rounds (an ordinary battle some three,
  -- a boss four or five, won on most first tries; tools/battle_table.sh measures them on the
  -- keeper's journey and the new keeper's road)
  (6,10,1800,10,12,4,4,5,1,3,'101,106','30,15','0,20','','',12,0),  -- Sprig Wyrmling (the Elder's Clearing's pair)
  (7,13,1700,12,18,4,9,4,2,5,'103,104,34','25,10,5','0,12','','',18,0),  -- Pebble Drakelet (Salamander Den's pair at its end)
  (8,11,1000,40,50,4,10,8,4,8,'107,105,186,32','20,10,2,4','0,1,15','','',60,0),  -- Ashen Salamander (Salamander Den's end)
  (9,12,950,60,80,5,11,9,6,10,'108,110,187','25,10,2','0,19,16,18','','',95,0),  -- Mire Serpent (Mirewater Crossing's pair at its end)
  (10,14,4000,8,150,8,12,6,5,7,'109,188,33','40,10,15','0,20,5,12,17','','',200,1),  -- Mossback Elder (guardian of Mossglen, met beside a Wyrmling: its blow leaves a dragon standing)
  -- the first stages' own, met by the dragons the game gives a new keeper (two Hearthlings, the
  -- Mossback Pebble Path gives, the Hearthling Mossglen Trail gives): more blows to fell and softer
  -- ones back, so every dragon acts some three times in a battle and shows what it can do
  (11,13,1300,12,18,4,9,4,2,5,'103,104,34','25,10,5','0,12','','',18,0),  -- Pebble Drakelet (Glowcap Hollow's pair at its end)
  (12,10,1100,10,12,3,4,5,1,3,'101,106','30,15','0,20','','',12,0),  -- Sprig Wyrmling (Mossglen Trail's end)
  (13,11,1700,40,50,4,10,8,4,8,'107,105,186,32','20,10,2,4','0,1,15','','',60,0),  -- Ashen Salamander (Glowcap Hollow's end)
  (14,12,700,45,40,2,5,6,3,6,'108,110','25,10','0,5','','',40,0),  -- Mire Serpent (a young one, strayed up the trail: it roars at the whole party, three times at most)
  (15,10,1000,10,12,5,4,5,1,3,'101,106','30,15','0,20','','',12,0),  -- Sprig Wyrmling (Pebble Path's pair at its end)
  (16,13,1700,12,18,2,0,4,2,5,'103,104,34','25,10,5','0,12','','',18,0),  -- Pebble Drakelet (Pebble Path's first, soft: the path has no spring)
  -- later stages' own, softer and longer than the ones they stand for: a dragon acts some three
  -- times in them, so one holding two skills is seen using both
  -- a heal is offered only once an ally is hurt, and a skill takes one action in three shared among
  -- those its holder may use: its holder needs some three actions after the first blow lands, so a
  -- battle where the Mossback hums lasts three rounds or more and no blow fells it at once
  (17,10,1600,10,12,3,4,5,1,3,'101,106','30,15','0,20','','',12,0),  -- Sprig Wyrmling (Glowcap Hollow's pair)
  (18,13,1700,12,18,3,4,4,2,5,'103,104,34','25,10,5','0,12','','',18,0),  -- Pebble Drakelet (Emberstone Path's and Salamander Den's first pair; a thin hide, so two fell each other within a battle's length)
  (19,11,1175,40,50,4,10,8,4,8,'107,105,186,32','20,10,2,4','0,1,15','','',60,0),  -- Ashen Salamander (Emberstone Path's pair at its end)
  (20,12,2100,60,80,4,5,9,6,10,'108,110,187','25,10,2','0,19,16,18','','',95,0),  -- Mire Serpent (Mirewater Crossing's first; a thin hide too)
  (21,10,1800,10,12,3,4,5,1,3,'101,106','30,15','0,20','','',12,0),  -- Sprig Wyrmling (Mossglen Trail's first pair)
  (22,13,1300,12,18,5,9,4,2,5,'103,104,34','25,10,5','0,12','','',18,0);  -- Pebble Drakelet (Mossglen Trail's end)
