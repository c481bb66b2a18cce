-- The product registry's bar codes: the company's approved EAN contracts, each a range of product codes
-- whose bar codes start with the contract's prefix.
CREATE TABLE KORVA_MAT.EAN_HOMOLOGADO (
    ID_EAN_HOMOLOGADO      NUMBER(10)    NOT NULL,
    CODIGO_EMPRESA         NUMBER(10),
    CONTRATO               VARCHAR2(13)  NOT NULL,
    FAIXA_PRODUTO_INICIAL  NUMBER(10)    NOT NULL,
    FAIXA_PRODUTO_FINAL    NUMBER(10)    NOT NULL,
    CONSTRAINT PK_EAN_HOMOLOGADO PRIMARY KEY (ID_EAN_HOMOLOGADO)
);
