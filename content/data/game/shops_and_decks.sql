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
  -- id,gold,cash,token (the price of one draw; the id is the machine's mode)
  (0,1000,0,0),  -- a hairstyle for gold
  (1,0,30,0),  -- a hairstyle for cash
  (2,1000,0,0),  -- a costume for gold
  (3,0,30,0),  -- a costume for cash
  (4,0,0,5),  -- an egg for tokens
  (5,0,50,0);  -- an egg for cash

INSERT INTO deck_info VALUES
  -- id,size: every deck has four positions, the deck screen's diamond
  (0,4),
  (1,4),
  (2,4);
