-- The pet menu's tutorial: a dragon up close, then two dragons paired.

INSERT INTO tutorial VALUES
  -- lang_type,id,page,filename,layer,desc_x,desc_y,description
  (2,6,1,'ResourceFiles/Tutorial/pet_menu_1.lsf',NULL,40,344,30662),
  (3,6,1,'ResourceFiles/Tutorial/pet_menu_1.lsf',NULL,40,344,30662),
  (2,6,2,'ResourceFiles/Tutorial/pet_menu_2.lsf',NULL,40,344,30663),
  (3,6,2,'ResourceFiles/Tutorial/pet_menu_2.lsf',NULL,40,344,30663);
