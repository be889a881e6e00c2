-- The town's tutorials besides the beauty parlor's (tutorial 1): the infirmary (2), the cottage on a
-- first visit (3), the free company (4) and the cottage once the dragons are met (8).

INSERT INTO tutorial VALUES
  -- lang_type,id,page,filename,layer,desc_x,desc_y,description
  (2,2,1,'ResourceFiles/Tutorial/infirmary_1.lsf',NULL,40,344,31113),
  (3,2,1,'ResourceFiles/Tutorial/infirmary_1.lsf',NULL,40,344,31113),
  (2,2,2,'ResourceFiles/Tutorial/infirmary_2.lsf',NULL,40,344,31114),
  (3,2,2,'ResourceFiles/Tutorial/infirmary_2.lsf',NULL,40,344,31114),
  (2,3,1,'ResourceFiles/Tutorial/intro_1.lsf',NULL,40,344,14500),
  (3,3,1,'ResourceFiles/Tutorial/intro_1.lsf',NULL,40,344,14500),
  (2,3,2,'ResourceFiles/Tutorial/house_plots.lsf',NULL,40,344,31123),
  (3,3,2,'ResourceFiles/Tutorial/house_plots.lsf',NULL,40,344,31123),
  (2,3,3,'ResourceFiles/Tutorial/house_bar.lsf',NULL,40,344,31124),
  (3,3,3,'ResourceFiles/Tutorial/house_bar.lsf',NULL,40,344,31124),
  (2,4,1,'ResourceFiles/Tutorial/company_1.lsf',NULL,40,344,31133),
  (3,4,1,'ResourceFiles/Tutorial/company_1.lsf',NULL,40,344,31133),
  (2,4,2,'ResourceFiles/Tutorial/company_2.lsf',NULL,40,344,31134),
  (3,4,2,'ResourceFiles/Tutorial/company_2.lsf',NULL,40,344,31134),
  (2,8,1,'ResourceFiles/Tutorial/intro_2.lsf','ResourceFiles/Tutorial/intro_2_layer.lsf',40,344,14501),
  (3,8,1,'ResourceFiles/Tutorial/intro_2.lsf','ResourceFiles/Tutorial/intro_2_layer.lsf',40,344,14501),
  (2,8,2,'ResourceFiles/Tutorial/intro_3.lsf',NULL,40,344,14502),
  (3,8,2,'ResourceFiles/Tutorial/intro_3.lsf',NULL,40,344,14502);
