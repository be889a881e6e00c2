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
  (1,9,1,'0,0,1,0,0'),
  (1,8,1,'0,4,1,0,0'),
  (1,4,3,'0,4,0,1,0'),
  (2,0,1,NULL),
  (2,2,1,NULL),
  (2,13,1,'2,5,1,1,0'),
  (2,10,1,'0,0,0,0,1'),
  (2,15,3,'4,3,1,1,0'),
  (3,0,1,NULL),
  (3,3,1,NULL),
  (3,12,1,'0,0,1,1,0'),
  (3,7,1,'2,5,0,0,1'),
  (3,17,2,'0,4,1,0,0'),
  (4,0,1,NULL),
  (5,0,1,NULL),
  (5,1,1,NULL),
  (6,0,1,NULL),
  (6,2,1,NULL),
  (7,0,1,NULL);

INSERT INTO reference_pet_list VALUES
  -- id,type,cms1..cms22,sex_cms,types_of_sex_cms (1 XY, 0 XX),x_inactivation_info,xir1..xir16,attribute
  -- (1 sold at the egg shop, 2 a wild monster, 4 a prize); strand 0 of each pair in bits 16..31
  (0,1,743671486,2707440500,2599523103,3846907391,116570183,2920271145,1219118504,3017323127,3123256995,1957398555,2005345054,2955482765,2969055680,673082581,3877140081,223645478,1998301841,3977603835,2900781496,220905928,3144576687,2465034607,249171961,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0),  -- the first dragon of every keeper: Hearthling, male, Ll HH Ww FF rr
  (1,1,1648191333,2759142326,2551093966,3598065361,3114607294,444957704,192133884,734768572,2999096497,1976943124,3560538809,1027874942,260367623,3119786188,3505233827,2370189980,3462708692,2531546610,2128142733,3776008329,1501888962,1942528761,238846892,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1),  -- Hearthling egg, male, LL Hh ww Ff
  (2,1,225101569,2472989021,2871227451,2861460166,1465163027,1785921192,1342688418,3020547322,4036798248,3594386655,1412538307,4182247585,4192879469,2981655937,1780693455,2977631578,3278068513,2113299341,3214168744,2415489674,1299035992,495390339,202498174,0,63896,0.63,0.62,0.26,0.84,0.72,0.24,0.45,0.44,0.73,0.52,0.21,0.48,0.63,0.21,0.77,0.83,1),  -- Hearthling egg, female, Ll hh WW FF
  (3,2,1568745604,2500637471,354956597,1944869334,2609401225,1124311082,3285145408,4269216588,2764757192,2537621148,2755592863,2004634954,1253526752,1480027490,3222410775,2842079644,4249735584,283582312,187609073,1847979823,4053316289,1331317633,98249204,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1),  -- Brookfin egg, male, Ll hh WW RR
  (4,2,1901367436,591515360,2519314566,3382549176,533416019,2649314259,58034526,4096943116,1988960446,742465899,1198715645,1083488053,2142840519,3936296036,3779767015,1828636760,3031197801,519156044,109958284,3327125875,4020497070,1503346608,104480562,0,20503,0.68,0.47,0.52,0.71,0.65,0.51,0.66,0.3,0.93,0.48,0.38,0.67,0.66,0.21,0.92,0.94,5),  -- Brookfin egg, female, ll Hh Ww Rr
  (5,3,462636223,852158201,2042869760,619194450,3268315806,3891375602,2773011534,395398892,2954569710,531157812,244985491,4112865264,1459306561,1452672104,3676851667,3047566338,3018258657,2485206509,527166640,3441179482,683662820,2251036759,11982096,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1),  -- Mossback egg, male, LL HH ww
  (6,3,3082812782,2854550635,3919455731,607674349,14143484,3786345669,2484877513,1795872949,3636942812,3235691512,3270229711,1600964446,1874388054,3392938723,3571145578,2435244304,3411568059,3849305551,2826169482,2796655455,3398481370,25808566,187895211,0,3292,0.84,0.5,0.73,0.87,0.61,0.23,0.95,0.86,0.22,0.35,0.47,0.76,0.44,0.65,0.51,0.36,4),  -- Mossback egg, female, Ll Hh Ww (lottery prize)
  (10,4,2608874622,2560236707,3313601906,1458225918,1723516580,1445337770,3529058850,970622873,449423943,3917300314,2180143442,189328829,3490710078,758130120,158960059,502354447,1816114672,1105327168,472958712,365349928,2717093889,1507321954,124289654,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,2),  -- wild Sprig Wyrmling
  (11,5,2181778730,564968535,1977674510,3938113266,1915037381,234965950,1311685458,652437690,4094808870,3424317454,110749033,4177899160,3486816532,2121461162,1243584971,197476987,4272089814,2055927624,3213185013,3545015314,4217217447,1945604555,12772904,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,2),  -- wild Ashen Salamander
  (12,6,655479817,3761411846,3137857116,1757441774,158571647,94355563,674688744,3141688637,3867641943,1246376131,2945246771,2858601031,2825750398,2075539046,3150294282,1489117214,2387174198,765577257,1331845122,970348076,3794714616,914656489,1118855,0,30463,0.29,0.81,0.76,0.22,0.51,0.9,0.44,0.91,0.36,0.62,0.85,0.5,0.79,0.95,0.53,0.23,2),  -- wild Mire Serpent
  (13,7,3577138129,15690093,199018729,853761992,1445124263,70788895,1010785083,3283932714,4227559074,1183803455,3176308696,2666223402,340742252,3228402664,3267205815,1542188616,1989384245,3034892408,805939563,4268969680,2525315320,3693384219,224826036,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,2),  -- wild Pebble Drakelet
  (14,3,3474673021,3209677702,2205628724,2931933748,2694738442,2096209337,1646887930,1335922794,532536398,1769523782,1848448175,2172174002,3187123590,1182908270,3872838234,2528921703,2203623942,1099115119,2501263646,166052353,2483129240,3967310831,229766311,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,2);  -- the Mossback Elder of Mossglen

INSERT INTO skill_info_of_skill_db VALUES
  -- id (its position in the table),type,usage (mp),damage (%),cool_time (turns),available,single,effect_id,icon_path,skill_name,skill_desc,style
  (0,2,0,100,0,1,1,0,'ResourceFiles/Icon/Skill/skill_0.lsf',12000,12100,0),  -- Bite
  (1,4,8,140,2,1,1,1,'ResourceFiles/Icon/Skill/skill_1.lsf',12001,12101,1),  -- Flame Breath
  (2,8,8,130,2,1,1,2,'ResourceFiles/Icon/Skill/skill_2.lsf',12002,12102,1),  -- Tidal Spray
  (3,16,8,130,2,1,1,3,'ResourceFiles/Icon/Skill/skill_3.lsf',12003,12103,1),  -- Vine Lash
  (4,1,0,60,0,1,1,0,'ResourceFiles/Icon/Skill/skill_4.lsf',12004,12104,2),  -- Quick Reflex
  (5,8192,15,180,4,1,0,4,'ResourceFiles/Icon/Skill/skill_5.lsf',12005,12105,1),  -- Roar of the Wyrm
  (6,32,5,0,3,1,1,0,'ResourceFiles/Icon/Skill/skill_6.lsf',12006,12106,3),  -- Hardened Scales
  (7,64,10,0,3,1,1,5,'ResourceFiles/Icon/Skill/skill_7.lsf',12007,12107,3),  -- Soothing Hum
  (8,1024,0,0,0,1,0,0,'ResourceFiles/Icon/Skill/skill_8.lsf',12008,12108,2),  -- Battle Fervor
  (9,16384,0,10,0,1,0,0,'ResourceFiles/Icon/Skill/skill_9.lsf',12009,12109,2),  -- Hearty Constitution
  (10,32768,0,10,0,1,0,0,'ResourceFiles/Icon/Skill/skill_10.lsf',12010,12110,2),  -- Deep Reserves
  (11,65536,0,8,0,1,0,0,'ResourceFiles/Icon/Skill/skill_11.lsf',12011,12111,2),  -- Sharp Talons
  (12,131072,0,8,0,1,0,0,'ResourceFiles/Icon/Skill/skill_12.lsf',12012,12112,2),  -- Stone Hide
  (13,262144,0,8,0,1,0,0,'ResourceFiles/Icon/Skill/skill_13.lsf',12013,12113,2),  -- Tailwind
  (14,524288,0,0,0,1,0,0,'ResourceFiles/Icon/Skill/skill_14.lsf',12014,12114,2),  -- Ward of Stillness
  (15,1048576,0,0,0,1,0,0,'ResourceFiles/Icon/Skill/skill_15.lsf',12015,12115,2),  -- Second Wind
  (16,2097152,0,0,0,1,0,0,'ResourceFiles/Icon/Skill/skill_16.lsf',12016,12116,2),  -- Keen Senses
  (17,67108864,0,0,0,1,0,0,'ResourceFiles/Icon/Skill/skill_17.lsf',12017,12117,2);  -- Lucky Scale

INSERT INTO skill_effect_info VALUES
  -- id (skills name an effect by its position),file_name,sound_name,type
  (0,'ResourceFiles/Effect/bite.lskl','ResourceFiles/Sounds/Effect/bite.wav',0),
  (1,'ResourceFiles/Effect/flame_breath.lskl','ResourceFiles/Sounds/Effect/fire.wav',0),
  (2,'ResourceFiles/Effect/tidal_spray.lskl','ResourceFiles/Sounds/Effect/water.wav',0),
  (3,'ResourceFiles/Effect/vine_lash.lskl','ResourceFiles/Sounds/Effect/vine.wav',0),
  (4,'ResourceFiles/Effect/wyrm_roar.lskl','ResourceFiles/Sounds/Effect/roar.wav',1),
  (5,'ResourceFiles/Effect/soothing_hum.lskl','ResourceFiles/Sounds/Effect/heal.wav',1);

INSERT INTO monster_info VALUES
  -- id,refer_pet_id,max_hp,max_mp,exp,striking_power,defensive_power,agility,min_level,max_level,
  -- item_list,item_drop_rate (%),skill_list,region_list,emergence_rate,gold,cash
  (1,10,40,10,8,6,4,5,1,3,'101,106','30,15','0,3','0,1','40,50',12,0),  -- Sprig Wyrmling
  (2,13,55,12,12,8,9,4,2,5,'103,104','25,10','0,12','0,2','30,40',18,0),  -- Pebble Drakelet
  (3,11,120,40,40,20,14,16,8,14,'107,105,186','20,10,2','0,1,15','2','60',60,0),  -- Ashen Salamander
  (4,12,200,60,75,28,22,18,15,22,'108,110,187','25,10,2','0,2,16','3','70',95,0),  -- Mire Serpent
  (5,14,320,50,120,24,30,10,10,12,'109,188','40,10','0,3,12,17','1','5',200,1);  -- Mossback Elder (guardian of Mossglen)
