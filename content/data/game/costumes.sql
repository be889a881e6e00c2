-- Costumes the assistant wears (slot bits: 1 top, 2 bottom, 4 gloves, 8 headwear,
-- 16 shoes, 32 back, 64 neck, 128 face, 256 dress; influence_attr lists the
-- slots a costume also takes up), item icons and food objects. img_file_name is the layer layout the
-- assistant's figure wears (ResourceFiles/Costume/<name>.xml).

INSERT INTO costume_item VALUES
  -- item_id,costume_attr,influence_attr,offset_x,offset_y,layer,dyeing,img_file_name,icon_file_name,dye_file_name
  (14,1,0,0,0,30,1,'ResourceFiles/Costume/navy_tunic.xml','ResourceFiles/Costume/navy_tunic_icon.lsf','ResourceFiles/Costume/navy_tunic_dye.lsf'),
  (15,2,0,0,0,20,1,'ResourceFiles/Costume/travel_trousers.xml','ResourceFiles/Costume/travel_trousers_icon.lsf','ResourceFiles/Costume/travel_trousers_dye.lsf'),
  (16,16,0,0,0,10,1,'ResourceFiles/Costume/leather_boots.xml','ResourceFiles/Costume/leather_boots_icon.lsf','ResourceFiles/Costume/leather_boots_dye.lsf'),
  (17,8,0,0,0,60,1,'ResourceFiles/Costume/apprentice_cap.xml','ResourceFiles/Costume/apprentice_cap_icon.lsf','ResourceFiles/Costume/apprentice_cap_dye.lsf'),
  (18,1,0,0,0,30,1,'ResourceFiles/Costume/linen_blouse.xml','ResourceFiles/Costume/linen_blouse_icon.lsf','ResourceFiles/Costume/linen_blouse_dye.lsf'),
  (19,2,0,0,0,20,1,'ResourceFiles/Costume/plaid_skirt.xml','ResourceFiles/Costume/plaid_skirt_icon.lsf','ResourceFiles/Costume/plaid_skirt_dye.lsf'),
  (20,4,0,0,0,40,1,'ResourceFiles/Costume/woollen_gloves.xml','ResourceFiles/Costume/woollen_gloves_icon.lsf','ResourceFiles/Costume/woollen_gloves_dye.lsf'),
  (21,32,0,0,0,5,1,'ResourceFiles/Costume/ranger_cloak.xml','ResourceFiles/Costume/ranger_cloak_icon.lsf','ResourceFiles/Costume/ranger_cloak_dye.lsf'),
  (22,128,0,0,0,70,0,'ResourceFiles/Costume/round_spectacles.xml','ResourceFiles/Costume/round_spectacles_icon.lsf',''),
  (23,64,0,0,0,45,0,'ResourceFiles/Costume/silver_pendant.xml','ResourceFiles/Costume/silver_pendant_icon.lsf',''),
  (24,256,3,0,0,25,1,'ResourceFiles/Costume/festival_dress.xml','ResourceFiles/Costume/festival_dress_icon.lsf','ResourceFiles/Costume/festival_dress_dye.lsf'),
  (25,1,0,0,0,30,1,'ResourceFiles/Costume/keeper_coat.xml','ResourceFiles/Costume/keeper_coat_icon.lsf','ResourceFiles/Costume/keeper_coat_dye.lsf'),
  (26,16,0,0,0,10,1,'ResourceFiles/Costume/riding_boots.xml','ResourceFiles/Costume/riding_boots_icon.lsf','ResourceFiles/Costume/riding_boots_dye.lsf'),
  (27,8,0,0,0,60,1,'ResourceFiles/Costume/ribbon_headband.xml','ResourceFiles/Costume/ribbon_headband_icon.lsf','ResourceFiles/Costume/ribbon_headband_dye.lsf'),
  (28,32,0,0,0,5,1,'ResourceFiles/Costume/stablehand_apron.xml','ResourceFiles/Costume/stablehand_apron_icon.lsf','ResourceFiles/Costume/stablehand_apron_dye.lsf'),
  (31,32,0,0,0,5,1,'ResourceFiles/Costume/embroidered_cape.xml','ResourceFiles/Costume/embroidered_cape_icon.lsf','ResourceFiles/Costume/embroidered_cape_dye.lsf');

INSERT INTO item_icon_info VALUES
  -- filename,main_attribute,sub_attribute (the row with main_attribute 0 is the fallback and the
  -- picture of gold; items drawn on their own are listed in item_icons.sql)
  ('ResourceFiles/Icon/gold_coins.lsf',0,0),
  ('ResourceFiles/Icon/weapon.lsf',1,0),
  ('ResourceFiles/Icon/costume_top.lsf',2,257),
  ('ResourceFiles/Icon/costume_bottom.lsf',2,2),
  ('ResourceFiles/Icon/costume_gloves.lsf',2,4),
  ('ResourceFiles/Icon/costume_head.lsf',2,136),
  ('ResourceFiles/Icon/costume_shoes.lsf',2,16),
  ('ResourceFiles/Icon/costume_back.lsf',2,96),
  ('ResourceFiles/Icon/accessory.lsf',4,0),
  ('ResourceFiles/Icon/whetstone.lsf',8,0),
  ('ResourceFiles/Icon/material.lsf',16,0),
  ('ResourceFiles/Icon/order_sheet_tailor.lsf',32,0),
  ('ResourceFiles/Icon/order_sheet_kitchen.lsf',64,0),
  ('ResourceFiles/Icon/medicine_hp.lsf',128,0),
  ('ResourceFiles/Icon/medicine_mp.lsf',128,1),
  ('ResourceFiles/Icon/medicine_both.lsf',128,2),
  ('ResourceFiles/Icon/medicine_mating.lsf',128,3),
  ('ResourceFiles/Icon/medicine_cure.lsf',128,4),
  ('ResourceFiles/Icon/jewel_weapon.lsf',256,0),
  ('ResourceFiles/Icon/jewel_costume.lsf',512,0),
  ('ResourceFiles/Icon/jewel_accessory.lsf',1024,0),
  ('ResourceFiles/Icon/food.lsf',6144,0);

INSERT INTO food_obj VALUES
  -- item_id,file_name (what a dragon eats from in its habitat)
  (209,'ResourceFiles/Pet/Food/dragon_chow.lsf'),
  (210,'ResourceFiles/Pet/Food/berry_mash.lsf'),
  (211,'ResourceFiles/Pet/Food/herb_dumpling.lsf'),
  (212,'ResourceFiles/Pet/Food/smoked_trout.lsf'),
  (213,'ResourceFiles/Pet/Food/honey_biscuit.lsf'),
  (214,'ResourceFiles/Pet/Food/hearty_stew.lsf'),
  (215,'ResourceFiles/Pet/Food/glowcap_pie.lsf'),
  (218,'ResourceFiles/Pet/Food/marsh_chowder.lsf'),
  (219,'ResourceFiles/Pet/Food/emberbread.lsf');
