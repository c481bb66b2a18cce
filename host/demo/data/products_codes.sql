-- The EAN contract of the demo company: product codes 4000 to 4999 take bar codes "789100000" + the code's
-- last three digits + the check digit (product 4001: 7891000000014).
INSERT INTO KORVA_MAT.EAN_HOMOLOGADO (ID_EAN_HOMOLOGADO, CODIGO_EMPRESA, CONTRATO, FAIXA_PRODUTO_INICIAL,
    FAIXA_PRODUTO_FINAL)
VALUES (1, 1, '789100000', 4000, 4999);
