-- The world map's tutorial: regions and stages, the path of steps, the next button and the party.

INSERT INTO tutorial VALUES
  -- lang_type,id,page,filename,layer,desc_x,desc_y,description
  (2,5,1,'ResourceFiles/Tutorial/world_map_1.lsf',NULL,40,344,30783),
  (3,5,1,'ResourceFiles/Tutorial/world_map_1.lsf',NULL,40,344,30783),
  (2,5,2,'ResourceFiles/Tutorial/world_map_2.lsf',NULL,40,344,30784),
  (3,5,2,'ResourceFiles/Tutorial/world_map_2.lsf',NULL,40,344,30784),
  (2,5,3,'ResourceFiles/Tutorial/world_map_3.lsf',NULL,40,344,30785),
  (3,5,3,'ResourceFiles/Tutorial/world_map_3.lsf',NULL,40,344,30785);
