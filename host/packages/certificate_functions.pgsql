-- The functions of certificate_functions.cpp as the server's functions.

-- The equipment's DESCRICAO, null when there is none.
CREATE OR REPLACE FUNCTION "KORVA_FRO"."DESCRICAO_EQUIPAMENTO"(p_codigo numeric) RETURNS text LANGUAGE sql STABLE AS
  $$ SELECT max("DESCRICAO") FROM "KORVA_FRO"."EQUIPAMENTO" WHERE "CODIGO_EQUIPAMENTO" = p_codigo $$;
-- The company's billing date in its sales parameters, null when it has none.
CREATE OR REPLACE FUNCTION "KORVA_VEN"."PKG_NOTA_SAIDA.DATA_FATURAMENTO"(p_empresa numeric) RETURNS timestamp
  LANGUAGE sql STABLE AS
  $$ SELECT max("DATA_FATURAMENTO") FROM "KORVA_VEN"."PARAMETROS" WHERE "CODIGO_EMPRESA" = p_empresa $$;
