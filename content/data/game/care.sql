-- Care values, health conditions and the kinds of dragon habitat (kind 1 is the
-- nest every keeper starts with).

INSERT INTO dragon_nurturing_elements VALUES
  -- hunger,stress,cleanliness,loyalty
  (0,0,0,0),  -- lower bounds
  (100,100,100,100);  -- upper bounds (a new dragon starts at full cleanliness)

INSERT INTO health_info VALUES
  -- attr (one bit per condition; 16 is set by a lost battle),name,cure_time (ms in hospital)
  (0,14000,0),
  (1,14001,600000),
  (2,14002,1200000),
  (4,14003,900000),
  (8,14004,1800000),
  (16,14005,1200000);

INSERT INTO dragon_habitat VALUES
  -- id,mating_delay (s),gold,cash,slot_size,max_size,addition_gold,addition_cash,addition_space_unit,habitat_name,sky_obj_filename,terrain_obj_filename
  (1,14400,0,0,2,6,2000,0,1,'Hollow Nest','ResourceFiles/Habitat/nest_sky.lskl','ResourceFiles/Habitat/nest_terrain.lskl'),
  (2,10800,15000,0,3,8,3000,0,1,'Riverside Grotto','ResourceFiles/Habitat/grotto_sky.lskl','ResourceFiles/Habitat/grotto_terrain.lskl'),
  (3,10800,18000,0,3,8,3000,0,1,'Mossy Glade Paddock','ResourceFiles/Habitat/glade_sky.lskl','ResourceFiles/Habitat/glade_terrain.lskl'),
  (4,7200,0,300,4,10,0,30,2,'Ember Crag Roost','ResourceFiles/Habitat/crag_sky.lskl','ResourceFiles/Habitat/crag_terrain.lskl');
