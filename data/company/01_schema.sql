-- Company database: master data the host answers from, and the application server's schemes and jobs.
-- Column names follow the ERP's table-prefix-and-number style; the comments say what each holds.

-- Message catalogue: type letter, six-digit id, language (CHS, CHT, ENG), text with format placeholders.
CREATE TABLE KVTMSG (
    MSG_TYPE TEXT NOT NULL,
    MSG_ID TEXT NOT NULL,
    LANG TEXT NOT NULL,
    MSG_TEXT TEXT NOT NULL,
    PRIMARY KEY (MSG_TYPE, MSG_ID, LANG)
);

-- System settings per company: KVT002 company name, Sys001 date style, Sys002 date separator ...
CREATE TABLE KVTSYS (
    COMPANY_ID TEXT NOT NULL,
    NAME TEXT NOT NULL,
    VALUE TEXT NOT NULL DEFAULT '',
    NOTE TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (COMPANY_ID, NAME)
);

-- Program master: code, name, kind, no-direct-query flag, log flag, module file, version, English name.
CREATE TABLE ADMMB (
    MB001 TEXT PRIMARY KEY,
    MB002 TEXT NOT NULL,
    MB003 TEXT NOT NULL DEFAULT 'R',
    MB004 TEXT NOT NULL DEFAULT 'N',
    MB005 TEXT NOT NULL DEFAULT 'N',
    MB006 TEXT NOT NULL DEFAULT '',
    MB007 TEXT NOT NULL DEFAULT '',
    MB008 TEXT NOT NULL DEFAULT ''
);

-- Currencies: code, name, symbol, unit-price decimals, amount decimals, English name.
CREATE TABLE CMSMF (
    MF001 TEXT PRIMARY KEY,
    MF002 TEXT NOT NULL,
    MF003 TEXT NOT NULL DEFAULT '',
    MF004 INTEGER NOT NULL DEFAULT 4,
    MF005 INTEGER NOT NULL DEFAULT 2,
    MF006 TEXT NOT NULL DEFAULT ''
);

-- Bank accounts: code (at most 10 characters), bank, account number, currency, branch, kind,
-- opening day 'YYYYMMDD', opening balance, in use.
CREATE TABLE NOTMA (
    MA001 TEXT PRIMARY KEY CHECK (length(MA001) <= 10),
    MA002 TEXT NOT NULL,
    MA003 TEXT NOT NULL,
    MA004 TEXT NOT NULL REFERENCES CMSMF (MF001),
    MA005 TEXT NOT NULL DEFAULT '',
    MA006 TEXT NOT NULL DEFAULT '活期',
    MA007 TEXT NOT NULL,
    MA008 NUMERIC NOT NULL DEFAULT 0,
    MA009 TEXT NOT NULL DEFAULT 'Y'
);

-- Bank movements: account, day 'YYYYMMDD', voucher, line, summary, deposit, withdrawal,
-- counterparty, cheque number.
CREATE TABLE NOTTB (
    TB001 TEXT NOT NULL REFERENCES NOTMA (MA001),
    TB002 TEXT NOT NULL,
    TB003 TEXT NOT NULL,
    TB004 INTEGER NOT NULL,
    TB005 TEXT NOT NULL DEFAULT '',
    TB006 NUMERIC NOT NULL DEFAULT 0,
    TB007 NUMERIC NOT NULL DEFAULT 0,
    TB008 TEXT NOT NULL DEFAULT '',
    TB009 TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (TB003, TB004)
);
CREATE INDEX NOTTB_ACCOUNT_DAY ON NOTTB (TB001, TB002);

-- Footer (kind 1) and sign-off (kind 2) templates: kind, number, three lines, description.
CREATE TABLE CMSMS (
    MS001 TEXT NOT NULL CHECK (MS001 IN ('1', '2')),
    MS002 TEXT NOT NULL CHECK (length(MS002) <= 6),
    MS003 TEXT NOT NULL DEFAULT '',
    MS004 TEXT NOT NULL DEFAULT '',
    MS005 TEXT NOT NULL DEFAULT '',
    MS006 TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (MS001, MS002)
);

-- Footer and sign-off defaults per program: footer number, footer may be changed, footer on
-- every page, three footer lines, then the same for the sign-off block.
CREATE TABLE CMSMT (
    MT001 TEXT PRIMARY KEY,
    MT002 TEXT NOT NULL DEFAULT '',
    MT003 TEXT NOT NULL DEFAULT 'Y',
    MT004 TEXT NOT NULL DEFAULT 'N',
    MT005 TEXT NOT NULL DEFAULT '',
    MT006 TEXT NOT NULL DEFAULT '',
    MT007 TEXT NOT NULL DEFAULT '',
    MT008 TEXT NOT NULL DEFAULT '',
    MT009 TEXT NOT NULL DEFAULT 'Y',
    MT010 TEXT NOT NULL DEFAULT 'N',
    MT011 TEXT NOT NULL DEFAULT '',
    MT012 TEXT NOT NULL DEFAULT '',
    MT013 TEXT NOT NULL DEFAULT ''
);

-- Web report sites: site code, address, description.
CREATE TABLE CMSMA (
    MA001 TEXT PRIMARY KEY,
    MA002 TEXT NOT NULL,
    MA003 TEXT NOT NULL DEFAULT ''
);

-- Users: code, name, mobile, mail, department, role, language, in use.
CREATE TABLE KVTMA (
    MA001 TEXT PRIMARY KEY,
    MA002 TEXT NOT NULL,
    MA003 TEXT NOT NULL DEFAULT '',
    MA004 TEXT NOT NULL DEFAULT '',
    MA005 TEXT NOT NULL DEFAULT '',
    MA006 TEXT NOT NULL DEFAULT '',
    MA007 TEXT NOT NULL DEFAULT 'CHS',
    MA008 TEXT NOT NULL DEFAULT 'Y'
);

-- Portal settings: name, description, value.
CREATE TABLE KVTINTMA (
    MA001 TEXT PRIMARY KEY,
    MA002 TEXT NOT NULL DEFAULT '',
    MA003 TEXT NOT NULL DEFAULT ''
);

-- Rights of a user for a program ('*' for every program): may query, may print, the eight
-- function flags (add, change, delete, confirm, print, export, lookup details, lookup all),
-- group and department shown with the rights.
CREATE TABLE ADMMF (
    MF001 TEXT NOT NULL REFERENCES KVTMA (MA001),
    MF002 TEXT NOT NULL,
    MF003 TEXT NOT NULL DEFAULT 'Y',
    MF004 TEXT NOT NULL DEFAULT 'Y',
    MF005 TEXT NOT NULL DEFAULT 'YYYYYYYY',
    MF006 TEXT NOT NULL DEFAULT '',
    MF007 TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (MF001, MF002)
);

-- Data limits of a user: the kind of data limited and the values the user may see.
CREATE TABLE ADMMG (
    MG001 TEXT NOT NULL REFERENCES KVTMA (MA001),
    MG002 TEXT NOT NULL,
    MG003 TEXT NOT NULL,
    PRIMARY KEY (MG001, MG002, MG003)
);

-- Phrases a user keeps for free-text fields.
CREATE TABLE KVTPH (
    PH001 TEXT NOT NULL,
    PH002 INTEGER NOT NULL,
    PH003 TEXT NOT NULL,
    PRIMARY KEY (PH001, PH002)
);

-- Module files the desktop updates from the server: lower-case file name, modification stamp, server path.
CREATE TABLE KVTFILE (
    FILE_NAME TEXT PRIMARY KEY,
    MODIFY_STAMP TEXT NOT NULL,
    SERVER_PATH TEXT NOT NULL
);

-- Condition schemes of the application server (provider "pvdConSave").
CREATE TABLE GENES (
    NCONDITION TEXT NOT NULL,
    CREATOR TEXT NOT NULL,
    PROGRAMME TEXT NOT NULL,
    SCONDITION TEXT NOT NULL DEFAULT '',
    VCONDITION TEXT NOT NULL DEFAULT '',
    CREATE_DATE TEXT NOT NULL,
    PRIMARY KEY (NCONDITION, CREATOR, PROGRAMME)
);

-- Report jobs: the whole packet as the codec wrote it, who filed it from where, its state
-- (Q queued, S waiting for its moment, P periodic, I run by the desktop, D done) and run moment.
CREATE TABLE KVTJOB (
    JOB_ID INTEGER PRIMARY KEY AUTOINCREMENT,
    PROGRAMME TEXT NOT NULL,
    CREATOR TEXT NOT NULL,
    COMPANY_ID TEXT NOT NULL,
    COMPUTER TEXT NOT NULL DEFAULT '',
    GEN_KIND INTEGER NOT NULL,
    STATE TEXT NOT NULL,
    RUN_AT REAL NOT NULL,
    CREATED_AT REAL NOT NULL,
    PACKET BLOB NOT NULL,
    MESSAGE_LOG TEXT NOT NULL DEFAULT '',
    STATUS_AT REAL
);
CREATE INDEX KVTJOB_STATE_RUN ON KVTJOB (STATE, RUN_AT);

-- Schedule of a periodic job: time of day, recurrence and cycle range as the packet carried them,
-- and the number of date rules.
CREATE TABLE KVTJOBP (
    JOB_ID INTEGER PRIMARY KEY REFERENCES KVTJOB (JOB_ID) ON DELETE CASCADE,
    RUN_TIME TEXT NOT NULL,
    RECURRENCE BLOB NOT NULL,
    CYCLE_RANGE BLOB NOT NULL,
    RULE_COUNT INTEGER NOT NULL
);
