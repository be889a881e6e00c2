-- Regions around Wyrmhollow, adventure types and the cultivation plots behind the
-- keeper's cottage (plots 0 and 1 are given to every new keeper).

INSERT INTO region_info VALUES
  -- id,enable_collection_mode,enable_freedom_mode,enable_battle_mode,enable_exploration_mode,min_level,max_level,
  -- adv_info_filename,battle_info_filename,adv_name,btn_name (the region button's picture)
  (0,0,0,1,1,1,5,'ResourceFiles/Adventure/region_0.xml','ResourceFiles/Battle/region_0.xml',14200,'ResourceFiles/Adventure/region_btn_0.lsf'),
  (1,1,1,1,1,1,12,'ResourceFiles/Adventure/region_1.xml','ResourceFiles/Battle/region_1.xml',14201,'ResourceFiles/Adventure/region_btn_1.lsf'),
  (2,1,1,1,1,8,20,'ResourceFiles/Adventure/region_2.xml','ResourceFiles/Battle/region_2.xml',14202,'ResourceFiles/Adventure/region_btn_2.lsf'),
  (3,1,1,1,1,15,30,'ResourceFiles/Adventure/region_3.xml','ResourceFiles/Battle/region_3.xml',14203,'ResourceFiles/Adventure/region_btn_3.lsf'),
  -- the festival's region: its stages are outside the adventure progress, so they may keep a time window
  (20000,0,0,0,1,1,30,'ResourceFiles/Adventure/region_20000.xml','ResourceFiles/Battle/region_20000.xml',14204,'ResourceFiles/Adventure/region_btn_20000.lsf');

INSERT INTO adventure_type VALUES
  -- lower_boundary,upper_boundary (region ids),btn_name,title_name,titlebar_name,buttonbar_name
  (0,9999,14300,14301,'ResourceFiles/Adventure/titlebar_adventure.lsf','ResourceFiles/Adventure/buttonbar_adventure.lsf'),
  (20000,20099,14302,14303,'ResourceFiles/Adventure/titlebar_festival.lsf','ResourceFiles/Adventure/buttonbar_festival.lsf');

INSERT INTO cultivation_list VALUES
  -- id,item_id,upgrade_gold,complete_gold,delay (ms),info (harvest per level, from level 1)
  (0,101,3000,200,3600000,'2,3,4,6'),  -- herb patch
  (1,102,5000,300,7200000,'1,2,3,5');  -- berry bushes

INSERT INTO cultivation_resource_info VALUES
  -- id,cultivation_id,filename,ratio (growth from which the image shows)
  (1,0,'ResourceFiles/Cultivation/herb_patch_1.lsf',0.0),
  (2,0,'ResourceFiles/Cultivation/herb_patch_2.lsf',0.5),
  (3,0,'ResourceFiles/Cultivation/herb_patch_3.lsf',1.0),
  (1,1,'ResourceFiles/Cultivation/berry_bush_1.lsf',0.0),
  (2,1,'ResourceFiles/Cultivation/berry_bush_2.lsf',0.5),
  (3,1,'ResourceFiles/Cultivation/berry_bush_3.lsf',1.0);
