-- The six tables of the history database. Column order matters: the history and
-- analysis grids format their columns by position.

CREATE TABLE 历史记录 (
  总期数 INTEGER NOT NULL UNIQUE,
  号码1 INTEGER, 号码2 INTEGER, 号码3 INTEGER, 号码4 INTEGER, 号码5 INTEGER,
  号码6 INTEGER,
  特别号 INTEGER,
  和值 INTEGER,
  跨度 INTEGER,
  奇数 INTEGER,
  AC值 INTEGER,
  邻号 INTEGER,
  重号 INTEGER,
  温度值 INTEGER,
  连号 INTEGER,
  区间A INTEGER, 区间B INTEGER, 区间C INTEGER, 区间D INTEGER,
  自定义区间I INTEGER, 自定义区间II INTEGER, 自定义区间III INTEGER,
  已完成 TEXT
);

CREATE TABLE 日志表 (
  ID INTEGER PRIMARY KEY,
  序号 INTEGER,
  总期数 INTEGER,
  号码1 INTEGER, 号码2 INTEGER, 号码3 INTEGER, 号码4 INTEGER, 号码5 INTEGER,
  过滤标记 INTEGER,
  缩水标记 INTEGER DEFAULT 0,
  精选标记 INTEGER DEFAULT 0,
  买中号码个数 INTEGER DEFAULT 0
);
CREATE INDEX 日志表_总期数 ON 日志表 (总期数);

CREATE TABLE 参数表 (
  参数 INTEGER NOT NULL UNIQUE,
  值 INTEGER
);

CREATE TABLE 号码特性 (
  号码 INTEGER,
  所属区间 TEXT,
  所属自定义区间 TEXT
);

CREATE TABLE 分析表 (
  期数 INTEGER,
  号码 INTEGER,
  开出机率 REAL,
  最近五期开出次数 INTEGER,
  最近十期开出次数 INTEGER,
  遗漏期数 INTEGER
);

CREATE TABLE 复式投注中奖表 (
  包号个数 INTEGER,
  注数 INTEGER,
  购买金额 INTEGER,
  中5 TEXT,
  中4 TEXT,
  中3 TEXT
);
