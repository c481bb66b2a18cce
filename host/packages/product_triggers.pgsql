-- The product table's row triggers of product_triggers.cpp as the server's own triggers, so that they run inside
-- the statement on the rows as the server holds them: two workstations changing one product log A -> B after
-- x -> A, never two changes from x.

-- Who writes a product and when: the creation stamp on insert, the change stamp on update.
CREATE OR REPLACE FUNCTION "KORVA_VEN"."TBIU_PRODUTO"() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP = 'INSERT' THEN
    NEW."DATA_CRIACAO" := dbengine.ora_sysdate();
    NEW."USUARIO_CRIACAO" := dbengine.ora_user();
  ELSE
    NEW."DATA_ALTERACAO" := dbengine.ora_sysdate();
    NEW."USUARIO_ALTERACAO" := dbengine.ora_user();
  END IF;
  RETURN NEW;
END $$;
CREATE OR REPLACE TRIGGER "TBIU_PRODUTO" BEFORE INSERT OR UPDATE ON "KORVA_VEN"."PRODUTO"
  FOR EACH ROW EXECUTE FUNCTION "KORVA_VEN"."TBIU_PRODUTO"();

-- A value as the shell renders it: numbers to 15 significant digits without trailing zeros, dates
-- "YYYY-MM-DD HH:MM:SS", NULL as empty text; so a number written back as the same number is no change.
CREATE OR REPLACE FUNCTION "KORVA_VEN"."TAIU_PRODUTO.MOSTRA"(v jsonb, tipo oid) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE jsonb_typeof(v)
    WHEN 'number' THEN CASE WHEN (v #>> '{}')::numeric = 0 THEN '0' ELSE
      trim_scale(round((v #>> '{}')::numeric,
                       greatest(0, 14 - floor(log(10, abs((v #>> '{}')::numeric)))::int)))::text END
    WHEN 'string' THEN CASE WHEN tipo = 'timestamp'::regtype THEN replace(v #>> '{}', 'T', ' ') ELSE v #>> '{}' END
    WHEN 'null' THEN ''
    ELSE coalesce(v #>> '{}', '') END
$$;

-- The product's material kept in step (KORVA_MAT.MATERIAL of its CODIGO_MATERIAL: created on insert, unless it
-- was registered before, and copied on update), a pending unblock request for a new product under the
-- company's approval workflow, and on update the change log: one row per changed column, large objects not
-- logged.
CREATE OR REPLACE FUNCTION "KORVA_VEN"."TAIU_PRODUTO"() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  antes jsonb;
  depois jsonb;
  coluna record;
  anterior text;
  atual text;
BEGIN
  IF TG_OP = 'UPDATE' THEN
    antes := to_jsonb(OLD);
    depois := to_jsonb(NEW);
    FOR coluna IN SELECT a.attname::text AS nome, a.atttypid FROM pg_attribute a
                   WHERE a.attrelid = TG_RELID AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum LOOP
      CONTINUE WHEN coluna.atttypid = 'bytea'::regtype;
      anterior := "KORVA_VEN"."TAIU_PRODUTO.MOSTRA"(antes -> coluna.nome, coluna.atttypid);
      atual := "KORVA_VEN"."TAIU_PRODUTO.MOSTRA"(depois -> coluna.nome, coluna.atttypid);
      CONTINUE WHEN anterior = atual;
      INSERT INTO "KORVA"."PARAMETRO_LOG" ("ID_PARAMETRO_LOG", "NOME_TABELA", "CHAVE_TABELA", "NOME_CAMPO",
          "VALOR_ANTERIOR", "VALOR_ATUAL", "DATA_ALTERACAO", "USUARIO_ALTERACAO")
      VALUES (nextval('"KORVA"."SQ_PARAMETRO_LOG"'), 'KORVA_VEN.PRODUTO',
              "KORVA_VEN"."TAIU_PRODUTO.MOSTRA"(depois -> 'SEQUENCIAL_PRODUTO', 0), coluna.nome, nullif(anterior, ''),
              nullif(atual, ''), dbengine.ora_sysdate(), dbengine.ora_user());
    END LOOP;
  END IF;
  IF NEW."CODIGO_MATERIAL" IS NULL THEN RETURN NULL; END IF;
  IF TG_OP = 'UPDATE' THEN
    UPDATE "KORVA_MAT"."MATERIAL"
       SET "DESCRICAO" = NEW."DESCRICAO",
           "CODIGO_UNIDADE_MEDIDA" = NEW."CODIGO_UNIDADE_MEDIDA",
           "CODIGO_FAMILIA" = NEW."CODIGO_FAMILIA",
           "CODIGO_GRUPO" = NEW."CODIGO_GRUPO",
           "CODIGO_ALMOXARIFADO" = NEW."CODIGO_ALMOXARIFADO",
           "DATA_ALTERACAO" = dbengine.ora_sysdate(),
           "USUARIO_ALTERACAO" = dbengine.ora_user()
     WHERE "CODIGO_MATERIAL" = NEW."CODIGO_MATERIAL";
    RETURN NULL;
  END IF;
  INSERT INTO "KORVA_MAT"."MATERIAL" ("CODIGO_MATERIAL", "DESCRICAO", "CODIGO_UNIDADE_MEDIDA", "CODIGO_FAMILIA",
      "CODIGO_GRUPO", "CODIGO_ALMOXARIFADO", "DATA_CRIACAO", "USUARIO_CRIACAO")
  SELECT NEW."CODIGO_MATERIAL", NEW."DESCRICAO", NEW."CODIGO_UNIDADE_MEDIDA", NEW."CODIGO_FAMILIA",
         NEW."CODIGO_GRUPO", NEW."CODIGO_ALMOXARIFADO", dbengine.ora_sysdate(), dbengine.ora_user()
   WHERE NOT EXISTS (SELECT 1 FROM "KORVA_MAT"."MATERIAL" M WHERE M."CODIGO_MATERIAL" = NEW."CODIGO_MATERIAL");
  INSERT INTO "KORVA_MAT"."HISTORICO_BLOQUEIO_MATERIAL" ("ID_HISTORICO_BLOQUEIO_MATERIAL", "CODIGO_MATERIAL", "DATA",
      "TIPO", "USUARIO", "SITUACAO_APROVACAO", "SETOR_APROVACAO", "CODIGO_EMPRESA")
  SELECT nextval('"KORVA_MAT"."SQ_HISTORICO_BLOQUEIO_MATERIAL"'), NEW."CODIGO_MATERIAL", dbengine.ora_sysdate(), 'D',
         dbengine.ora_user(), 'P', 'A', P."CODIGO_EMPRESA"
    FROM "KORVA_MAT"."PARAMETRO_MATERIAIS" P
   WHERE P."CODIGO_EMPRESA" = coalesce(dbengine.state_number('EMPRESA'), 0)
     AND coalesce(P."UTILIZA_WORKFLOW_PRODUTOS", 0) = 1;
  RETURN NULL;
END $$;
CREATE OR REPLACE TRIGGER "TAIU_PRODUTO" AFTER INSERT OR UPDATE ON "KORVA_VEN"."PRODUTO"
  FOR EACH ROW EXECUTE FUNCTION "KORVA_VEN"."TAIU_PRODUTO"();
