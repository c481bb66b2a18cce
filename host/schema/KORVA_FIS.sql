-- KORVA_FIS: companies and the accounting-posting inconsistencies.
CREATE TABLE KORVA_FIS.EMPRESA (
    CODIGO_EMPRESA      NUMBER(6)     NOT NULL,
    RAZAO_SOCIAL        VARCHAR2(100) NOT NULL,
    NOME_FANTASIA       VARCHAR2(60),
    CNPJ                VARCHAR2(18),
    CGC                 VARCHAR2(20),
    INSCRICAO_ESTADUAL  VARCHAR2(20),
    LOGOTIPO            BLOB,
    SIF                 NUMBER(6),
    CIDADE              VARCHAR2(60),
    UF                  VARCHAR2(2),
    ENDERECO            VARCHAR2(100),
    NUMERO              VARCHAR2(10),
    ESTABELECIMENTO_ORIGEM  VARCHAR2(100),
    CONSTRAINT PK_EMPRESA PRIMARY KEY (CODIGO_EMPRESA)
);

-- Filled by the accounting package after a failed online posting, read by the error list; private to
-- the session that failed.
CREATE GLOBAL TEMPORARY TABLE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO (
    CODIGO_EMPRESA  NUMBER(6),
    DATA            DATE,
    CHAVE           VARCHAR2(100),
    ESPECIE         VARCHAR2(30),
    DOCUMENTO       VARCHAR2(60),
    DESCRICAO_ERRO  VARCHAR2(4000)
) ON COMMIT PRESERVE ROWS;
