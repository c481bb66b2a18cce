-- The packages of korva_packages.cpp as the server's functions: KORVA.PKG_KORVA, KORVA.PKG_ERRO,
-- KORVA.SET_NLS_PARAMETERS, KORVA.SO_CARACTER, KORVA.PERMISSAO_EMPRESA, KORVA_VEN.PKG_LAYOUT_ARQUIVO_EXP_REC and
-- KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL. A package's state is the session's, kept by the engine under the same
-- names as on the embedded engine (dbengine.state_*, dbengine.set_state).

CREATE OR REPLACE FUNCTION "KORVA"."PKG_KORVA.SET_EMPRESA"(p_empresa numeric) RETURNS void LANGUAGE sql AS
  $$ SELECT dbengine.set_state('EMPRESA', trunc(p_empresa)) $$;
CREATE OR REPLACE FUNCTION "KORVA"."PKG_KORVA.GET_EMPRESA"() RETURNS numeric LANGUAGE sql STABLE AS
  $$ SELECT dbengine.state_number('EMPRESA') $$;
-- The module the host opened for the user; the rights functions answer for it.
CREATE OR REPLACE FUNCTION "KORVA"."PKG_KORVA.SET_MODULO"(p_modulo numeric) RETURNS void LANGUAGE sql AS
  $$ SELECT dbengine.set_state('MODULO', trunc(p_modulo)) $$;
-- A right of the session's user in the session's module; NULL when no row says anything.
CREATE OR REPLACE FUNCTION "KORVA"."PKG_KORVA.GET_NO_INSERT"() RETURNS numeric LANGUAGE sql STABLE AS $$
  SELECT "NO_INSERT" FROM "KORVA"."DIREITO_USUARIO"
   WHERE "USUARIO" = dbengine.ora_user() AND "CODIGO_MODULO" = dbengine.state_number('MODULO')
$$;
CREATE OR REPLACE FUNCTION "KORVA"."PKG_KORVA.GET_NO_UPDATE"() RETURNS numeric LANGUAGE sql STABLE AS $$
  SELECT "NO_UPDATE" FROM "KORVA"."DIREITO_USUARIO"
   WHERE "USUARIO" = dbengine.ora_user() AND "CODIGO_MODULO" = dbengine.state_number('MODULO')
$$;
CREATE OR REPLACE FUNCTION "KORVA"."PKG_KORVA.GET_NO_DELETE"() RETURNS numeric LANGUAGE sql STABLE AS $$
  SELECT "NO_DELETE" FROM "KORVA"."DIREITO_USUARIO"
   WHERE "USUARIO" = dbengine.ora_user() AND "CODIGO_MODULO" = dbengine.state_number('MODULO')
$$;

-- The text for the user: an application error's own message, or the database's text without the technical
-- prefix of the first line.
CREATE OR REPLACE FUNCTION "KORVA"."PKG_ERRO.MENSAGEM_ERRO"(p_texto text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  resto text;
  mensagem text;
  dois_pontos int;
  proxima int;
BEGIN
  IF p_texto IS NULL OR strpos(p_texto, 'ORA-') = 0 THEN RETURN p_texto; END IF;
  resto := substr(p_texto, strpos(p_texto, 'ORA-'));
  dois_pontos := strpos(resto, ': ');
  IF dois_pontos = 0 OR dois_pontos > 11 THEN RETURN p_texto; END IF;
  mensagem := substr(resto, dois_pontos + 2);
  proxima := strpos(mensagem, E'\nORA-');
  IF proxima > 0 THEN mensagem := substr(mensagem, 1, proxima - 1); END IF;
  RETURN nullif(rtrim(mensagem, E'\n\r '), '');
END $$;

CREATE OR REPLACE FUNCTION "KORVA"."SET_NLS_PARAMETERS"() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  PERFORM dbengine.set_state('NLS_DATE_FORMAT', 'DD/MM/YYYY');
  PERFORM dbengine.set_state('NLS_NUMERIC_CHARACTERS', ',.');
END $$;

-- The characters of a text that are not digits, in order (NULL when none is left).
CREATE OR REPLACE FUNCTION "KORVA"."SO_CARACTER"(p_texto text) RETURNS text LANGUAGE sql IMMUTABLE AS
  $$ SELECT nullif(regexp_replace(p_texto, '[0-9]', '', 'g'), '') $$;

-- 1 when the session's user may see the company, else 0.
CREATE OR REPLACE FUNCTION "KORVA"."PERMISSAO_EMPRESA"(p_empresa numeric) RETURNS numeric LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN EXISTS (SELECT 1 FROM "KORVA"."USUARIO_EMPRESA"
                            WHERE "USUARIO" = dbengine.ora_user() AND "CODIGO_EMPRESA" = p_empresa)
              THEN 1 ELSE 0 END
$$;

-- A new layout with the given description and format, its flags taken from the source (never internal), and
-- copies of the source's field rows in their order.
CREATE OR REPLACE FUNCTION "KORVA_VEN"."PKG_LAYOUT_ARQUIVO_EXP_REC.COPIARLAYOUTARQUIVO"(
    p_origem numeric, p_descricao text, p_formato text) RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  novo numeric := nextval('"KORVA_VEN"."SQ_LAYOUT_ARQUIVO_EXP_REC"');
BEGIN
  INSERT INTO "KORVA_VEN"."LAYOUT_ARQUIVO_EXP_REC" ("ID_LAYOUT_ARQUIVO_EXP_REC", "DESCRICAO", "EXPEDICAO",
      "RECEPCAO", "FORMATO", "ATIVO", "USO_INTERNO")
  SELECT novo, p_descricao, "EXPEDICAO", "RECEPCAO", p_formato, "ATIVO", 0
    FROM "KORVA_VEN"."LAYOUT_ARQUIVO_EXP_REC" WHERE "ID_LAYOUT_ARQUIVO_EXP_REC" = p_origem;
  INSERT INTO "KORVA_VEN"."LAYOUT_EXP_REC_CAMPOS" ("ID_LAYOUT_EXP_REC_CAMPOS", "ID_LAYOUT_ARQUIVO_EXP_REC", "CAMPO",
      "FORMATO", "ORDEM")
  SELECT nextval('"KORVA_VEN"."SQ_LAYOUT_EXP_REC_CAMPOS"'), novo, "CAMPO", "FORMATO", "ORDEM"
    FROM (SELECT "CAMPO", "FORMATO", "ORDEM" FROM "KORVA_VEN"."LAYOUT_EXP_REC_CAMPOS"
           WHERE "ID_LAYOUT_ARQUIVO_EXP_REC" = p_origem ORDER BY "ORDEM") c;
END $$;

-- The notes the online accounting posting left in the session (host::NotaInconsistencia), written out into the
-- session's global temporary table (the engine's session objects live in pg_temp, named SCHEMA$TABLE).
CREATE OR REPLACE FUNCTION "KORVA_FIS"."PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA"() RETURNS void
  LANGUAGE plpgsql AS $$
DECLARE
  nota text;
BEGIN
  FOR i IN 0 .. coalesce(dbengine.state_number('PKG_INCONSISTENCIA_CONTABIL.COUNT'), 0) - 1 LOOP
    nota := 'PKG_INCONSISTENCIA_CONTABIL.' || i || '.';
    INSERT INTO pg_temp."KORVA_FIS$INCONSISTENCIA_CONTABILIZACAO" ("CODIGO_EMPRESA", "DATA", "CHAVE", "ESPECIE",
        "DOCUMENTO", "DESCRICAO_ERRO")
    VALUES (dbengine.state_number(nota || 'EMPRESA'), dbengine.state_date(nota || 'DATA'),
            dbengine.state_text(nota || 'CHAVE'), dbengine.state_text(nota || 'ESPECIE'),
            dbengine.state_text(nota || 'DOCUMENTO'), dbengine.state_text(nota || 'DESCRICAO'));
  END LOOP;
END $$;
CREATE OR REPLACE FUNCTION "KORVA_FIS"."PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA"() RETURNS void
  LANGUAGE sql AS $$ SELECT dbengine.set_state('PKG_INCONSISTENCIA_CONTABIL.COUNT', 0::numeric) $$;
