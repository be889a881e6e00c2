-- Cash and gold shops, the lottery machine's prices and the dragon decks.

INSERT INTO cash_shop VALUES
  -- id,money (real-money price),cash
  (1,0.99,100),
  (2,4.99,550),
  (3,9.99,1200),
  (4,19.99,2600);

INSERT INTO gold_shop VALUES
  -- id,money,gold
  (1,0.99,10000),
  (2,4.99,55000),
  (3,9.99,120000);

INSERT INTO lottery_machine_info VALUES
  -- id,gold,cash,token (the price of one draw; the id is the lottery type)
  (1,1000,0,0),  -- gold draw
  (2,0,30,0),  -- cash draw
  (3,0,0,5);  -- token draw

INSERT INTO deck_info VALUES
  -- id,size
  (0,3),
  (1,3),
  (2,5);
