-- What the numbering invoice layouts read and write: each company's outgoing-invoice number sequence and
-- the stock ledger, whose rows of an invoice take its number as their document (KORVA_MAT), the states
-- the item query joins, and the cooperative's rural properties, whose address the Dorvanel forms print
-- (KORVA_COOP, in a file of its own: KORVA_PEC has a table of the same name).
CREATE TABLE KORVA_MAT.NOTA_SAIDA_SEQUENCIA (
    CODIGO_EMPRESA  NUMBER(6)    NOT NULL,
    SEQUENCIA_NOTA  NUMBER(10)
);

CREATE TABLE KORVA_MAT.CONTA_CORRENTE_ESTOQUE (
    SEQUENCIAL_MATERIAL      NUMBER(10),
    DOCUMENTO                NUMBER(10),
    SEQUENCIAL_NOTA_ENTRADA  NUMBER(10)
);

CREATE TABLE KORVA_MAT.ESTADO (
    UF    VARCHAR2(2)   NOT NULL,
    NOME  VARCHAR2(60),
    CONSTRAINT PK_ESTADO PRIMARY KEY (UF)
);

CREATE TABLE KORVA_COOP.PROPRIEDADE_RURAL (
    ID_PROPRIEDADE_RURAL  NUMBER(10)     NOT NULL,
    DESCRICAO             VARCHAR2(100),
    ENDERECO              VARCHAR2(100),
    BAIRRO                VARCHAR2(60),
    CIDADE                VARCHAR2(60),
    UF                    VARCHAR2(2),
    CEP                   VARCHAR2(10),
    CNPJ                  VARCHAR2(20),
    INSCRICAO_ESTADUAL    VARCHAR2(20),
    INSCRICAO_PRODUTOR    VARCHAR2(20),
    CONSTRAINT PK_PROPRIEDADE_RURAL_COOP PRIMARY KEY (ID_PROPRIEDADE_RURAL)
);

-- The numbering writes the ledger rows of one invoice's materials.
CREATE INDEX KORVA_MAT.IX_CONTA_CORRENTE_ESTOQUE_NOTA ON KORVA_MAT.CONTA_CORRENTE_ESTOQUE (SEQUENCIAL_NOTA_ENTRADA,
    SEQUENCIAL_MATERIAL);
