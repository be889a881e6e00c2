-- What gathering (assistant and dragon) and free activities (dragon alone) find
-- in each region.

INSERT INTO gather_region_item_list VALUES
  -- region_id,item_id,item_percentage (% chance that a pick finds nothing)
  (1,101,20),
  (1,102,25),
  (1,106,30),
  (1,111,60),
  (1,112,10),
  (2,103,10),
  (2,104,30),
  (2,105,55),
  (2,107,70),
  (3,108,15),
  (3,110,40),
  (3,112,20),
  (3,109,85);

INSERT INTO free_activities_region_item_list VALUES
  -- region_id,item_id,item_percentage
  (1,102,30),
  (1,101,40),
  (1,103,20),
  (2,103,20),
  (2,104,50),
  (2,107,80),
  (3,108,30),
  (3,110,50),
  (3,109,90);

INSERT INTO free_activities_region_exp_list VALUES
  -- region_id,normal_exp,weighted_value
  (1,20,5),
  (2,45,10),
  (3,80,15);
