// The engine's own functions on the server, installed in its schema when a database is opened there. They
// keep the embedded engine's rules where the slice reaches them: NULL is empty text, numbers show as the
// engine's values do (15 significant digits, ".5"), dates in the session's format (set per statement by
// the executor as dbengine.* settings), Oracle's errors raised as "ORA-nnnnn: text".
#include "platform/dbengine/pg_server.h"

namespace dbengine {

// Returns one constant SQL script that defines PostgreSQL functions and aggregates giving queries
// Oracle-style conversion, arithmetic, text, sequence and row-counting behaviour. Overloads on
// text, numeric and timestamp let the server choose the conversion from the argument types; text
// and mixed forms mostly convert first and then use the numeric or date form. Formatting and
// limits come from dbengine.* settings read at call time, so a result can change with the session.
// Two kinds of state live in such settings too: named values in one JSON object, where storing
// null removes the key, and counters that restart when the statement's timestamp changes.
const char* PgFunctionsSql() {
    // The raw literal ends at its first closing parenthesis followed by SQL and a quote, and a
    // function body ends at its next double dollar, so neither may appear inside a body. Number
    // text rounds to 14 - floor(log10) places: 123.456 gives 12 places, 0.5 gives 15 and then
    // loses its leading zero. Cutting text drops (excess + 3) / 4 characters a pass, so 5 bytes
    // over removes 2, then measures again. A backward search for 'bc' in 'abcabc' from -1 starts
    // at offset 6 - 1 + 1 - 2 = 4, matches there and returns 5.
    return R"SQL(
CREATE OR REPLACE FUNCTION dbengine.ora_number_text(v numeric) RETURNS text LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN v IS NULL THEN NULL ELSE replace(regexp_replace(regexp_replace(
      trim_scale(round(v, greatest(0, 14 - floor(log(10, greatest(abs(v), 1e-300)))::int)))::text,
      '^(-?)0\.', '\1.'), '^-?$', '0'), '.', dbengine.ora_nls_decimal()) END
$$;
CREATE OR REPLACE FUNCTION dbengine.ora_nls_language() RETURNS int LANGUAGE sql STABLE AS
  $$ SELECT coalesce(nullif(current_setting('dbengine.nls_language', true), ''), '0')::int $$;
CREATE OR REPLACE FUNCTION dbengine.ora_text(v text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT v $$;
-- A CHAR value keeps its blanks (the server's cast to text drops them).
CREATE OR REPLACE FUNCTION dbengine.ora_text(v character) RETURNS text LANGUAGE sql IMMUTABLE AS
  $$ SELECT concat(v) $$;
CREATE OR REPLACE FUNCTION dbengine.ora_text(v numeric) RETURNS text LANGUAGE sql STABLE AS
  $$ SELECT dbengine.ora_number_text(v) $$;
CREATE OR REPLACE FUNCTION dbengine.ora_text(v timestamp) RETURNS text LANGUAGE sql STABLE AS $$
  SELECT dbengine.ora_date_model_text(v, current_setting('dbengine.nls_date_format', true), dbengine.ora_nls_language())
$$;
CREATE OR REPLACE FUNCTION dbengine.ora_to_char(v text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT v $$;
CREATE OR REPLACE FUNCTION dbengine.ora_to_char(v numeric) RETURNS text LANGUAGE sql STABLE AS
  $$ SELECT dbengine.ora_number_text(v) $$;
CREATE OR REPLACE FUNCTION dbengine.ora_to_char(v timestamp) RETURNS text LANGUAGE sql STABLE AS
  $$ SELECT dbengine.ora_text(v) $$;
CREATE OR REPLACE FUNCTION dbengine.ora_to_char(v timestamp, m text) RETURNS text LANGUAGE sql STABLE AS
  $$ SELECT dbengine.ora_date_model_text(v, m, dbengine.ora_nls_language()) $$;
-- 'NLS_DATE_LANGUAGE = name' for this call only.
CREATE OR REPLACE FUNCTION dbengine.ora_to_char(v timestamp, m text, nls text) RETURNS text LANGUAGE sql STABLE AS $$
  SELECT dbengine.ora_date_model_text(v, m, CASE WHEN nls IS NULL THEN dbengine.ora_nls_language()
    WHEN strpos(upper(nls), 'PORTUGUESE') > 0 THEN 1 ELSE 0 END)
$$;
CREATE OR REPLACE FUNCTION dbengine.ora_to_char(v numeric, m text) RETURNS text LANGUAGE sql STABLE AS
  $$ SELECT dbengine.ora_number_model(v, m, dbengine.ora_nls_decimal(), dbengine.ora_nls_group()) $$;
CREATE OR REPLACE FUNCTION dbengine.ora_to_char(v numeric, m text, nls text) RETURNS text LANGUAGE sql STABLE AS
  $$ SELECT dbengine.ora_to_char(v, m) $$;
CREATE OR REPLACE FUNCTION dbengine.ora_to_number(v text) RETURNS numeric LANGUAGE plpgsql STABLE AS $$
DECLARE decimal_char text := dbengine.ora_nls_decimal();
BEGIN
  IF decimal_char = '.' THEN RETURN dbengine.ora_char_to_number(v, '.'); END IF;
  BEGIN
    RETURN dbengine.ora_char_to_number(v, decimal_char);
  EXCEPTION WHEN raise_exception THEN
    RETURN dbengine.ora_char_to_number(v, '.');
  END;
END $$;
CREATE OR REPLACE FUNCTION dbengine.ora_to_char(v text, m text) RETURNS text LANGUAGE sql STABLE AS
  $$ SELECT dbengine.ora_to_char(dbengine.ora_to_number(v), m) $$;
CREATE OR REPLACE FUNCTION dbengine.ora_to_number(v numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
  $$ SELECT v $$;
-- With a model, group separators of the model are dropped and D is the session's decimal character.
CREATE OR REPLACE FUNCTION dbengine.ora_to_number(v text, m text) RETURNS numeric LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN m IS NULL THEN dbengine.ora_to_number(v) ELSE dbengine.ora_char_to_number(
    translate(v, CASE WHEN strpos(upper(m), 'G') > 0 THEN dbengine.ora_nls_group() ELSE ',' END || '$', ''),
    CASE WHEN strpos(upper(m), 'D') > 0 THEN dbengine.ora_nls_decimal() ELSE '.' END) END
$$;
CREATE OR REPLACE FUNCTION dbengine.ora_to_number(v text, m text, nls text) RETURNS numeric LANGUAGE sql STABLE AS
  $$ SELECT dbengine.ora_to_number(v, m) $$;
CREATE OR REPLACE FUNCTION dbengine.ora_to_number(v numeric, m text) RETURNS numeric LANGUAGE sql IMMUTABLE AS
  $$ SELECT v $$;
CREATE OR REPLACE FUNCTION dbengine.ora_to_date(v text, m text) RETURNS timestamp LANGUAGE sql STABLE AS
  $$ SELECT dbengine.ora_char_to_date(v, m) $$;
CREATE OR REPLACE FUNCTION dbengine.ora_to_date(v text, m text, nls text) RETURNS timestamp LANGUAGE sql STABLE AS
  $$ SELECT dbengine.ora_char_to_date(v, m) $$;
CREATE OR REPLACE FUNCTION dbengine.ora_to_date(v text) RETURNS timestamp LANGUAGE sql STABLE AS $$
  SELECT dbengine.ora_to_date(v, current_setting('dbengine.nls_date_format', true))
$$;
CREATE OR REPLACE FUNCTION dbengine.ora_to_date(v timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
  $$ SELECT v $$;
CREATE OR REPLACE FUNCTION dbengine.ora_cast_date(v text) RETURNS timestamp LANGUAGE sql STABLE AS
  $$ SELECT dbengine.ora_to_date(v) $$;
CREATE OR REPLACE FUNCTION dbengine.ora_cast_date(v timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
  $$ SELECT v $$;
CREATE OR REPLACE FUNCTION dbengine.ora_sysdate() RETURNS timestamp LANGUAGE sql STABLE AS
  $$ SELECT localtimestamp(0) $$;
CREATE OR REPLACE FUNCTION dbengine.state_all() RETURNS jsonb LANGUAGE sql STABLE AS
  $$ SELECT coalesce(nullif(current_setting('dbengine.state', true), ''), '{}')::jsonb $$;
CREATE OR REPLACE FUNCTION dbengine.state_text(name text) RETURNS text LANGUAGE sql STABLE AS
  $$ SELECT dbengine.state_all() -> upper(name) #>> '{}' $$;
CREATE OR REPLACE FUNCTION dbengine.state_number(name text) RETURNS numeric LANGUAGE sql STABLE AS
  $$ SELECT (dbengine.state_all() -> upper(name) #>> '{}')::numeric $$;
CREATE OR REPLACE FUNCTION dbengine.state_date(name text) RETURNS timestamp LANGUAGE sql STABLE AS
  $$ SELECT (dbengine.state_all() -> upper(name) ->> 'date')::timestamp $$;
CREATE OR REPLACE FUNCTION dbengine.set_state_json(name text, v jsonb) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  PERFORM set_config('dbengine.state', (CASE WHEN v IS NULL OR v = 'null'::jsonb
    THEN dbengine.state_all() - upper(name)
    ELSE dbengine.state_all() || jsonb_build_object(upper(name), v) END)::text, false);
END $$;
CREATE OR REPLACE FUNCTION dbengine.set_state(name text, v text) RETURNS void LANGUAGE sql AS
  $$ SELECT dbengine.set_state_json(name, to_jsonb(nullif(v, ''))) $$;
CREATE OR REPLACE FUNCTION dbengine.set_state(name text, v numeric) RETURNS void LANGUAGE sql AS
  $$ SELECT dbengine.set_state_json(name, to_jsonb(v)) $$;
CREATE OR REPLACE FUNCTION dbengine.set_state(name text, v timestamp) RETURNS void LANGUAGE sql AS
  $$ SELECT dbengine.set_state_json(name, CASE WHEN v IS NOT NULL THEN
    jsonb_build_object('date', to_char(v, 'YYYY-MM-DD HH24:MI:SS')) END) $$;
CREATE OR REPLACE FUNCTION dbengine.ora_user() RETURNS text LANGUAGE sql STABLE AS
  $$ SELECT current_setting('dbengine.user', true) $$;
CREATE OR REPLACE FUNCTION dbengine.ora_add(a numeric, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
  $$ SELECT a + b $$;
CREATE OR REPLACE FUNCTION dbengine.ora_add(a timestamp, b numeric) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
  $$ SELECT dbengine.ora_add_days(a, b) $$;
CREATE OR REPLACE FUNCTION dbengine.ora_add(a numeric, b timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
  $$ SELECT dbengine.ora_add_days(b, a) $$;
CREATE OR REPLACE FUNCTION dbengine.ora_add(a text, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
  $$ SELECT dbengine.ora_to_number(a) + b $$;
CREATE OR REPLACE FUNCTION dbengine.ora_add(a numeric, b text) RETURNS numeric LANGUAGE sql IMMUTABLE AS
  $$ SELECT a + dbengine.ora_to_number(b) $$;
CREATE OR REPLACE FUNCTION dbengine.ora_add(a text, b text) RETURNS numeric LANGUAGE sql IMMUTABLE AS
  $$ SELECT dbengine.ora_to_number(a) + dbengine.ora_to_number(b) $$;
CREATE OR REPLACE FUNCTION dbengine.ora_sub(a numeric, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
  $$ SELECT a - b $$;
CREATE OR REPLACE FUNCTION dbengine.ora_sub(a timestamp, b numeric) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
  $$ SELECT dbengine.ora_add_days(a, -b) $$;
CREATE OR REPLACE FUNCTION dbengine.ora_sub(a timestamp, b timestamp) RETURNS numeric LANGUAGE sql IMMUTABLE AS
  $$ SELECT round((extract(epoch FROM a - b) / 86400)::numeric, 15) $$;
CREATE OR REPLACE FUNCTION dbengine.ora_sub(a text, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
  $$ SELECT dbengine.ora_to_number(a) - b $$;
CREATE OR REPLACE FUNCTION dbengine.ora_sub(a numeric, b text) RETURNS numeric LANGUAGE sql IMMUTABLE AS
  $$ SELECT a - dbengine.ora_to_number(b) $$;
CREATE OR REPLACE FUNCTION dbengine.ora_sub(a text, b text) RETURNS numeric LANGUAGE sql IMMUTABLE AS
  $$ SELECT dbengine.ora_to_number(a) - dbengine.ora_to_number(b) $$;
-- A number has at most 126 digits before the point (ORA-01426 beyond, as the embedded engine's). Both are
-- STABLE: the planner would evaluate an IMMUTABLE raise at once, and the product is still inlined.
CREATE OR REPLACE FUNCTION dbengine.ora_overflow() RETURNS numeric LANGUAGE plpgsql STABLE AS $$
BEGIN
  RAISE EXCEPTION 'ORA-01426: numeric overflow';
END $$;
CREATE OR REPLACE FUNCTION dbengine.ora_mul(a numeric, b numeric) RETURNS numeric LANGUAGE sql STABLE AS
  $$ SELECT CASE WHEN coalesce(abs(a * b) < 1e126, true) THEN a * b ELSE dbengine.ora_overflow() END $$;
CREATE OR REPLACE FUNCTION dbengine.ora_mul(a text, b text) RETURNS numeric LANGUAGE sql STABLE AS
  $$ SELECT dbengine.ora_mul(dbengine.ora_to_number(a), dbengine.ora_to_number(b)) $$;
CREATE OR REPLACE FUNCTION dbengine.ora_div(a text, b text) RETURNS numeric LANGUAGE sql STABLE AS
  $$ SELECT dbengine.ora_div(dbengine.ora_to_number(a), dbengine.ora_to_number(b)) $$;
CREATE OR REPLACE FUNCTION dbengine.ora_greatest(VARIADIC v anycompatiblearray) RETURNS anycompatible
  LANGUAGE sql IMMUTABLE AS
  $$ SELECT CASE WHEN array_position(v, NULL) IS NULL THEN (SELECT max(x) FROM unnest(v) x) END $$;
CREATE OR REPLACE FUNCTION dbengine.ora_least(VARIADIC v anycompatiblearray) RETURNS anycompatible
  LANGUAGE sql IMMUTABLE AS
  $$ SELECT CASE WHEN array_position(v, NULL) IS NULL THEN (SELECT min(x) FROM unnest(v) x) END $$;
CREATE OR REPLACE FUNCTION dbengine.ora_mul(a text, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
  $$ SELECT dbengine.ora_to_number(a) * b $$;
CREATE OR REPLACE FUNCTION dbengine.ora_mul(a numeric, b text) RETURNS numeric LANGUAGE sql IMMUTABLE AS
  $$ SELECT a * dbengine.ora_to_number(b) $$;
CREATE OR REPLACE FUNCTION dbengine.ora_div(a numeric, b numeric) RETURNS numeric LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF b = 0 THEN RAISE EXCEPTION 'ORA-01476: divisor is equal to zero'; END IF;
  IF abs(a / b) >= 1e126 THEN RAISE EXCEPTION 'ORA-01426: numeric overflow'; END IF;
  RETURN a / b;
END $$;
CREATE OR REPLACE FUNCTION dbengine.ora_div(a text, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
  $$ SELECT dbengine.ora_div(dbengine.ora_to_number(a), b) $$;
CREATE OR REPLACE FUNCTION dbengine.ora_div(a numeric, b text) RETURNS numeric LANGUAGE sql IMMUTABLE AS
  $$ SELECT dbengine.ora_div(a, dbengine.ora_to_number(b)) $$;
CREATE OR REPLACE FUNCTION dbengine.ora_neg(a numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT -a $$;
CREATE OR REPLACE FUNCTION dbengine.ora_neg(a text) RETURNS numeric LANGUAGE sql IMMUTABLE AS
  $$ SELECT -dbengine.ora_to_number(a) $$;
CREATE OR REPLACE FUNCTION dbengine.ora_upper(v text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT upper(v) $$;
CREATE OR REPLACE FUNCTION dbengine.ora_lower(v text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT lower(v) $$;
CREATE OR REPLACE FUNCTION dbengine.ora_length(v text) RETURNS numeric LANGUAGE sql IMMUTABLE AS
  $$ SELECT length(v)::numeric $$;
CREATE OR REPLACE FUNCTION dbengine.ora_length(v numeric) RETURNS numeric LANGUAGE sql STABLE AS
  $$ SELECT length(dbengine.ora_number_text(v))::numeric $$;
CREATE OR REPLACE FUNCTION dbengine.ora_trim(v text) RETURNS text LANGUAGE sql IMMUTABLE AS
  $$ SELECT NULLIF(btrim(v), '') $$;
CREATE OR REPLACE FUNCTION dbengine.ora_ltrim(v text) RETURNS text LANGUAGE sql IMMUTABLE AS
  $$ SELECT NULLIF(ltrim(v), '') $$;
CREATE OR REPLACE FUNCTION dbengine.ora_rtrim(v text) RETURNS text LANGUAGE sql IMMUTABLE AS
  $$ SELECT NULLIF(rtrim(v), '') $$;
-- SUBSTR's length left out is the rest of the text (NaN, which no number of the engine is, stands for it).
CREATE OR REPLACE FUNCTION dbengine.ora_ltrim(v text, chars text) RETURNS text LANGUAGE sql IMMUTABLE AS
  $$ SELECT NULLIF(ltrim(v, chars), '') $$;
CREATE OR REPLACE FUNCTION dbengine.ora_rtrim(v text, chars text) RETURNS text LANGUAGE sql IMMUTABLE AS
  $$ SELECT NULLIF(rtrim(v, chars), '') $$;
CREATE OR REPLACE FUNCTION dbengine.ora_trim2(v text, chars text) RETURNS text LANGUAGE sql IMMUTABLE AS
  $$ SELECT NULLIF(btrim(v, chars), '') $$;
CREATE OR REPLACE FUNCTION dbengine.ora_substr(v text, s numeric, n numeric DEFAULT 'NaN') RETURNS text
  LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  pos numeric;
  len numeric;
BEGIN
  IF v IS NULL OR s IS NULL OR n IS NULL THEN RETURN NULL; END IF;
  pos := dbengine.ora_whole(s);
  IF pos = 0 THEN pos := 1; END IF;
  IF pos < 0 THEN pos := length(v) + pos + 1; END IF;
  IF pos < 1 OR pos > length(v) THEN RETURN NULL; END IF;
  IF n = 'NaN' THEN RETURN NULLIF(substr(v, pos::int), ''); END IF;
  len := dbengine.ora_whole(n);
  IF len <= 0 THEN RETURN NULL; END IF;
  RETURN NULLIF(substr(v, pos::int, least(len, length(v))::int), '');
END $$;
CREATE OR REPLACE FUNCTION dbengine.ora_nvl(a anyelement, b anyelement) RETURNS anyelement LANGUAGE sql
  IMMUTABLE AS $$ SELECT coalesce(a, b) $$;
-- A sequence named without its schema is the one sequence of that name in any schema, as on the embedded
-- engine (two of them: none).
CREATE OR REPLACE FUNCTION dbengine.ora_sequence(name text) RETURNS regclass LANGUAGE plpgsql STABLE AS $$
DECLARE
  r regclass;
  found int;
BEGIN
  IF position('.' IN name) = 0 THEN
    SELECT min(c.oid), count(*) INTO r, found FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
      WHERE c.relkind = 'S' AND c.relname = upper(name) AND n.nspname NOT LIKE 'pg\_%';
    IF found <> 1 THEN RAISE EXCEPTION 'ORA-02289: sequence does not exist'; END IF;
    RETURN r;
  END IF;
  r := to_regclass(format('%I.%I', split_part(name, '.', 1), split_part(name, '.', 2)));
  IF r IS NULL OR (SELECT relkind FROM pg_class WHERE oid = r) <> 'S' THEN
    RAISE EXCEPTION 'ORA-02289: sequence does not exist';
  END IF;
  RETURN r;
END $$;
CREATE OR REPLACE FUNCTION dbengine.ora_nextval(name text) RETURNS numeric LANGUAGE plpgsql VOLATILE AS $$
DECLARE r regclass := dbengine.ora_sequence(name);
BEGIN
  RETURN nextval(r)::numeric;
EXCEPTION WHEN sequence_generator_limit_exceeded THEN
  RAISE EXCEPTION 'ORA-08004: sequence %.NEXTVAL exceeds %VALUE and cannot be instantiated',
    (SELECT n.nspname || '.' || c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE c.oid = r),
    CASE WHEN SQLERRM LIKE '%maximum%' THEN 'MAX' ELSE 'MIN' END;
END $$;
CREATE OR REPLACE FUNCTION dbengine.ora_currval(name text) RETURNS numeric LANGUAGE plpgsql VOLATILE AS $$
BEGIN
  RETURN currval(dbengine.ora_sequence(name))::numeric;
EXCEPTION WHEN object_not_in_prerequisite_state THEN
  RAISE EXCEPTION 'ORA-08002: sequence %.CURRVAL is not yet defined in this session', upper(name);
END $$;
CREATE OR REPLACE FUNCTION dbengine.ora_count(name text) RETURNS bigint LANGUAGE plpgsql VOLATILE AS $$
DECLARE
  key text := 'dbengine.' || name;
  stamp text := statement_timestamp()::text || '/' || pg_backend_pid();
  kept text := current_setting(key, true);
  count bigint := 1;
BEGIN
  IF kept IS NOT NULL AND split_part(kept, '|', 1) = stamp THEN count := split_part(kept, '|', 2)::bigint + 1; END IF;
  PERFORM set_config(key, stamp || '|' || count, false);
  RETURN count;
END $$;
CREATE OR REPLACE FUNCTION dbengine.ora_rownum(id bigint, n numeric) RETURNS boolean LANGUAGE sql VOLATILE
  COST 100000 AS $$ SELECT dbengine.ora_count('rownum_' || id) <= n $$;
CREATE OR REPLACE AGGREGATE dbengine.ora_sum(numeric) (SFUNC = numeric_add, STYPE = numeric);
CREATE OR REPLACE FUNCTION dbengine.ora_avg_step(s numeric[], v numeric) RETURNS numeric[] LANGUAGE sql IMMUTABLE AS
  $$ SELECT CASE WHEN v IS NULL THEN s ELSE ARRAY[s[1] + v, s[2] + 1] END $$;
CREATE OR REPLACE FUNCTION dbengine.ora_avg_final(s numeric[]) RETURNS numeric LANGUAGE sql IMMUTABLE AS
  $$ SELECT CASE WHEN s[2] = 0 THEN NULL ELSE s[1] / s[2] END $$;
CREATE OR REPLACE AGGREGATE dbengine.ora_avg(numeric) (SFUNC = dbengine.ora_avg_step, STYPE = numeric[],
  FINALFUNC = dbengine.ora_avg_final, INITCOND = '{0,0}');
CREATE OR REPLACE FUNCTION dbengine.ora_row(id integer) RETURNS numeric LANGUAGE sql VOLATILE AS
  $$ SELECT dbengine.ora_count('row_' || id)::numeric $$;
CREATE OR REPLACE FUNCTION dbengine.ora_chr(n numeric) RETURNS text LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE code numeric := dbengine.ora_whole(n);
BEGIN
  IF code < 0 OR code > 1114111 OR code BETWEEN 55296 AND 57343 THEN
    RAISE EXCEPTION 'ORA-01428: argument ''%'' is out of range', code;
  END IF;
  RETURN chr(code::int);
END $$;
CREATE OR REPLACE FUNCTION dbengine.ora_ascii(v text) RETURNS numeric LANGUAGE sql IMMUTABLE AS
  $$ SELECT ascii(v)::numeric $$;
CREATE OR REPLACE FUNCTION dbengine.ora_abs(v numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT abs(v) $$;
CREATE OR REPLACE FUNCTION dbengine.ora_sign(v numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT sign(v) $$;
CREATE OR REPLACE FUNCTION dbengine.ora_floor(v numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT floor(v) $$;
CREATE OR REPLACE FUNCTION dbengine.ora_ceil(v numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT ceil(v) $$;
CREATE OR REPLACE FUNCTION dbengine.ora_power(a numeric, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
  $$ SELECT power(a, b) $$;
CREATE OR REPLACE FUNCTION dbengine.ora_sqrt(v numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT sqrt(v) $$;
CREATE OR REPLACE FUNCTION dbengine.ora_mod(a numeric, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
  $$ SELECT CASE WHEN b = 0 THEN a ELSE mod(a, b) END $$;
CREATE OR REPLACE FUNCTION dbengine.ora_bitand(a numeric, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
  $$ SELECT (dbengine.ora_whole(a)::bigint & dbengine.ora_whole(b)::bigint)::numeric $$;
CREATE OR REPLACE FUNCTION dbengine.ora_round(v numeric, d numeric DEFAULT 0) RETURNS numeric LANGUAGE sql
  IMMUTABLE AS $$ SELECT round(v, dbengine.ora_places(d)) $$;
CREATE OR REPLACE FUNCTION dbengine.ora_trunc(v numeric, d numeric DEFAULT 0) RETURNS numeric LANGUAGE sql
  IMMUTABLE AS $$ SELECT trunc(v, dbengine.ora_places(d)) $$;
CREATE OR REPLACE FUNCTION dbengine.ora_initcap(v text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT initcap(v) $$;
-- A text result holds at most the bound's bytes (4,000 in SQL, 32,767 in a block's own expression): a
-- function's result is cut there on a whole character, || and REPLACE past it are ORA-01489.
CREATE OR REPLACE FUNCTION dbengine.ora_text_limit() RETURNS int LANGUAGE sql STABLE AS
  $$ SELECT coalesce(nullif(current_setting('dbengine.text_limit', true), ''), '4000')::int $$;
CREATE OR REPLACE FUNCTION dbengine.ora_cut(v text) RETURNS text LANGUAGE plpgsql STABLE STRICT AS $$
DECLARE
  bound int := dbengine.ora_text_limit();
  r text := v;
BEGIN
  -- The last ceil(excess / 4) characters must go whatever their sizes, so no step cuts too much.
  WHILE octet_length(r) > bound LOOP
    r := left(r, -((octet_length(r) - bound + 3) / 4));
  END LOOP;
  RETURN nullif(r, '');
END $$;
CREATE OR REPLACE FUNCTION dbengine.ora_cap(v text) RETURNS text LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF octet_length(v) > dbengine.ora_text_limit() THEN
    RAISE EXCEPTION 'ORA-01489: result of string concatenation is too long';
  END IF;
  RETURN v;
END $$;
CREATE OR REPLACE FUNCTION dbengine.ora_lpad(v text, n numeric, p text DEFAULT ' ') RETURNS text LANGUAGE sql
  STABLE AS $$
  SELECT CASE WHEN n IS NULL OR dbengine.ora_whole(n) <= 0 THEN NULL
    ELSE dbengine.ora_cut(lpad(v, least(dbengine.ora_whole(n), dbengine.ora_text_limit() + length(v))::int, p)) END
$$;
CREATE OR REPLACE FUNCTION dbengine.ora_lpad(v numeric, n numeric, p text DEFAULT ' ') RETURNS text LANGUAGE sql
  STABLE AS $$ SELECT dbengine.ora_lpad(dbengine.ora_number_text(v), n, p) $$;
CREATE OR REPLACE FUNCTION dbengine.ora_rpad(v text, n numeric, p text DEFAULT ' ') RETURNS text LANGUAGE sql
  STABLE AS $$
  SELECT CASE WHEN n IS NULL OR dbengine.ora_whole(n) <= 0 THEN NULL
    ELSE dbengine.ora_cut(rpad(v, least(dbengine.ora_whole(n), dbengine.ora_text_limit())::int, p)) END
$$;
CREATE OR REPLACE FUNCTION dbengine.ora_rpad(v numeric, n numeric, p text DEFAULT ' ') RETURNS text LANGUAGE sql
  STABLE AS $$ SELECT dbengine.ora_rpad(dbengine.ora_number_text(v), n, p) $$;
CREATE OR REPLACE FUNCTION dbengine.ora_replace_lob(v text, f text, t text DEFAULT NULL) RETURNS text
  LANGUAGE sql IMMUTABLE AS
  $$ SELECT CASE WHEN f IS NULL THEN v ELSE NULLIF(replace(v, f, coalesce(t, '')), '') END $$;
CREATE OR REPLACE FUNCTION dbengine.ora_replace(v text, f text, t text DEFAULT NULL) RETURNS text LANGUAGE sql
  STABLE AS $$ SELECT dbengine.ora_cap(dbengine.ora_replace_lob(v, f, t)) $$;
CREATE OR REPLACE FUNCTION dbengine.ora_lengthb(v text) RETURNS numeric LANGUAGE sql IMMUTABLE AS
  $$ SELECT octet_length(v)::numeric $$;
CREATE OR REPLACE FUNCTION dbengine.ora_lengthb(v numeric) RETURNS numeric LANGUAGE sql STABLE AS
  $$ SELECT octet_length(dbengine.ora_number_text(v))::numeric $$;
CREATE OR REPLACE FUNCTION dbengine.ora_translate(v text, f text, t text) RETURNS text LANGUAGE sql IMMUTABLE AS
  $$ SELECT NULLIF(translate(v, f, t), '') $$;
CREATE OR REPLACE FUNCTION dbengine.ora_instr(v text, f text, s numeric DEFAULT 1, n numeric DEFAULT 1)
  RETURNS numeric LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  pos numeric;
  occ numeric;
  len int := length(v);
  m int := length(f);
  i int;
BEGIN
  IF v IS NULL OR f IS NULL OR s IS NULL OR n IS NULL OR m = 0 THEN RETURN NULL; END IF;
  pos := dbengine.ora_whole(s);
  occ := dbengine.ora_whole(n);
  IF pos = 0 OR occ <= 0 THEN RETURN 0; END IF;
  IF pos > 0 THEN
    IF pos > len THEN RETURN 0; END IF;
    i := pos::int;
    LOOP
      IF position(f IN substr(v, i)) = 0 THEN RETURN 0; END IF;
      i := position(f IN substr(v, i)) + i - 1;
      occ := occ - 1;
      IF occ = 0 THEN RETURN i; END IF;
      i := i + 1;
    END LOOP;
  END IF;
  -- From the end: the last match starting at or before the position counted back.
  IF len + pos + 1 - m < 0 THEN RETURN 0; END IF;
  FOR k IN REVERSE (len + pos + 1 - m)::int..0 LOOP
    IF k + m <= len AND substr(v, k + 1, m) = f THEN
      occ := occ - 1;
      IF occ = 0 THEN RETURN k + 1; END IF;
    END IF;
  END LOOP;
  RETURN 0;
END $$;
CREATE OR REPLACE FUNCTION dbengine.ora_upper(v numeric) RETURNS text LANGUAGE sql STABLE AS
  $$ SELECT dbengine.ora_number_text(v) $$;
CREATE OR REPLACE FUNCTION dbengine.ora_substr(v numeric, s numeric, n numeric DEFAULT 'NaN') RETURNS text
  LANGUAGE sql STABLE AS $$ SELECT dbengine.ora_substr(dbengine.ora_number_text(v), s, n) $$;
CREATE OR REPLACE FUNCTION dbengine.ora_trim(v numeric) RETURNS text LANGUAGE sql STABLE AS
  $$ SELECT dbengine.ora_number_text(v) $$;
CREATE OR REPLACE FUNCTION dbengine.ora_like_text(v text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT v $$;
CREATE OR REPLACE FUNCTION dbengine.ora_like_text(v numeric) RETURNS text LANGUAGE sql STABLE AS
  $$ SELECT dbengine.ora_number_text(v) $$;
CREATE OR REPLACE FUNCTION dbengine.ora_like_text(v timestamp) RETURNS text LANGUAGE sql STABLE AS
  $$ SELECT dbengine.ora_text(v) $$;
CREATE OR REPLACE FUNCTION dbengine.ora_extract(f text, v timestamp) RETURNS numeric LANGUAGE sql IMMUTABLE AS
  $$ SELECT CASE upper(f) WHEN 'YEAR' THEN extract(year FROM v) WHEN 'MONTH' THEN extract(month FROM v)
    WHEN 'DAY' THEN extract(day FROM v) WHEN 'HOUR' THEN extract(hour FROM v) WHEN 'MINUTE' THEN extract(minute FROM v)
    ELSE floor(extract(second FROM v)) END::numeric $$;
CREATE OR REPLACE FUNCTION dbengine.ora_as(a text, b text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT b $$;
CREATE OR REPLACE FUNCTION dbengine.ora_as(a numeric, b text) RETURNS numeric LANGUAGE sql IMMUTABLE AS
  $$ SELECT dbengine.ora_to_number(b) $$;
CREATE OR REPLACE FUNCTION dbengine.ora_as(a timestamp, b text) RETURNS timestamp LANGUAGE sql STABLE AS
  $$ SELECT dbengine.ora_to_date(b) $$;
CREATE OR REPLACE FUNCTION dbengine.ora_as(a numeric, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
  $$ SELECT b $$;
-- A hierarchy's step to a child: (looped, the parent's level, NOCYCLE). A child on its parent's path is a
-- loop, refused or (NOCYCLE) left out; a hierarchy past the depth bound ends. A condition, so boolean.
CREATE OR REPLACE FUNCTION dbengine.ora_connect(looped integer, lvl integer, nocycle integer) RETURNS boolean
  LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF lvl >= 1000 THEN
    RAISE EXCEPTION 'ORA-30009: Not enough memory for CONNECT BY operation (deeper than 1000 levels)';
  END IF;
  IF looped > 0 THEN
    IF nocycle = 0 THEN RAISE EXCEPTION 'ORA-01436: CONNECT BY loop in user data'; END IF;
    RETURN false;
  END IF;
  RETURN true;
END $$;
)SQL";
}

}  // namespace dbengine
