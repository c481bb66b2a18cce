-- The product registry's routines of product_packages.cpp as the server's functions.

-- A technical-sheet revision recorded as the product's next number.
CREATE OR REPLACE FUNCTION "KORVA_VEN"."PKG_PRODUTO.ATUALIZA_NUMERO_REVISAO_FT"(p_sequencial numeric) RETURNS void
  LANGUAGE sql AS $$
  INSERT INTO "KORVA_PCP"."REVISAO_FICHA_TECNICA" ("ID_REVISAO_FICHA_TECNICA", "SEQUENCIAL_PRODUTO", "NUMERO_REVISAO",
      "DATA_REVISAO", "USUARIO")
  SELECT nextval('"KORVA_PCP"."SQ_REVISAO_FICHA_TECNICA"'), p_sequencial, coalesce(max(R."NUMERO_REVISAO"), 0) + 1,
         dbengine.ora_sysdate(), dbengine.ora_user()
    FROM "KORVA_PCP"."REVISAO_FICHA_TECNICA" R WHERE R."SEQUENCIAL_PRODUTO" = p_sequencial
$$;

-- The sector an unblock request of the material goes to: fiscal ("F") when only fiscal changes wait for
-- approval, development ("P") when only technical-sheet revisions do, none (every sector) otherwise.
CREATE OR REPLACE FUNCTION "KORVA_MAT"."PKG_WF_HISTORICO_BLOQ_PRODUTO.RETORNA_SETOR_ALTERACAO"(p_codigo_material numeric)
  RETURNS text LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN fiscal AND NOT ficha THEN 'F' WHEN ficha AND NOT fiscal THEN 'P' END
    FROM (SELECT EXISTS (SELECT 1 FROM "KORVA_VEN"."LOG_PRODUTO_FISCAL" L, "KORVA_VEN"."PRODUTO" P
                          WHERE P."SEQUENCIAL_PRODUTO" = L."SEQUENCIAL_PRODUTO"
                            AND P."CODIGO_MATERIAL" = p_codigo_material
                            AND coalesce(L."SITUACAO_APROVACAO", 'A') = 'P') AS fiscal,
                 EXISTS (SELECT 1 FROM "KORVA_PCP"."REVISAO_FICHA_TECNICA" L, "KORVA_VEN"."PRODUTO" P
                          WHERE P."SEQUENCIAL_PRODUTO" = L."SEQUENCIAL_PRODUTO"
                            AND P."CODIGO_MATERIAL" = p_codigo_material
                            AND coalesce(L."SITUACAO_APROVACAO", 'A') = 'P') AS ficha) s
$$;
