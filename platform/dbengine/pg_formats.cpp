// The engine's number and date models on the server, step for step as format.cpp reads and writes them, so
// TO_CHAR, TO_DATE and TO_NUMBER give the embedded engine's text and errors: a sign's place, "#" for too
// many digits, fill mode, D and G as the session's characters, month and day names in the session's
// language, punctuation in a date model matching any punctuation, a text ending before its model. Then the
// date functions, over the same span of years (4713 BC to 9999 AD) and with the same errors.
#include "platform/dbengine/pg_server.h"

namespace dbengine {

// Returns one constant script, and the order of its definitions matters. PostgreSQL by default
// checks the body of a LANGUAGE sql function when it is created, so ora_last_day must come after
// ora_year, ora_days_in and ora_make_date, and ora_places after ora_whole. A plpgsql body resolves
// the functions it calls only when it runs, which is why ora_date_model_text can use ora_year
// before its definition. Errors are raised as "ORA-", five digits, a colon and a space, because
// ThrowPg tests for the colon at index 9, reads the number from index 4 and takes the text from
// index 11.
const char* PgFormatsSql() {
    // The number model fills its integer part from the right: -1234.5 under '9,990.00' gives
    // "-1,234.50", while 12345 has five digits for four places and gives nine "#", the model's
    // length plus one for the sign. ora_add_months keeps a month's last day last: 31 January 2023
    // plus 1 makes total 24277, so year 2023, month 2, day 28, and 28 February plus 1 gives 31
    // March. Functions marked IMMUTABLE take the decimal and group characters as arguments, since
    // the session setting can change between calls; only the STABLE ora_nls_ functions read it,
    // falling back to "." and ",".
    return R"SQL(
CREATE OR REPLACE FUNCTION dbengine.ora_nls_decimal() RETURNS text LANGUAGE sql STABLE AS
  $$ SELECT coalesce(nullif(left(current_setting('dbengine.nls_numeric', true), 1), ''), '.') $$;
CREATE OR REPLACE FUNCTION dbengine.ora_nls_group() RETURNS text LANGUAGE sql STABLE AS
  $$ SELECT coalesce(nullif(substr(current_setting('dbengine.nls_numeric', true), 2, 1), ''), ',') $$;
CREATE OR REPLACE FUNCTION dbengine.ora_char_to_number(t text, decimal_char text) RETURNS numeric LANGUAGE plpgsql
  IMMUTABLE STRICT AS $$
DECLARE
  s text := '';
  c text;
  seen_digit boolean := false;
  seen_point boolean := false;
  seen_exp boolean := false;
  body text := btrim(t, E' \t');
BEGIN
  FOR i IN 1..coalesce(length(body), 0) LOOP
    c := substr(body, i, 1);
    IF c BETWEEN '0' AND '9' THEN
      seen_digit := true;
      s := s || c;
    ELSIF (c = decimal_char OR (c = '.' AND decimal_char = '.')) AND NOT seen_point AND NOT seen_exp THEN
      seen_point := true;
      s := s || '.';
    ELSIF c IN ('+', '-') AND (i = 1 OR (seen_exp AND right(s, 1) = 'e')) THEN
      s := s || c;
    ELSIF c IN ('e', 'E') AND seen_digit AND NOT seen_exp THEN
      seen_exp := true;
      s := s || 'e';
    ELSE
      RAISE EXCEPTION 'ORA-01722: invalid number';
    END IF;
  END LOOP;
  IF NOT seen_digit OR right(s, 1) IN ('e', '+', '-') THEN RAISE EXCEPTION 'ORA-01722: invalid number'; END IF;
  IF abs(s::numeric) >= 1e126 THEN RAISE EXCEPTION 'ORA-01426: numeric overflow'; END IF;
  RETURN s::numeric;
END $$;
CREATE OR REPLACE FUNCTION dbengine.ora_number_model(v numeric, model_in text, decimal_char text, group_char text) RETURNS text
  LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
  model text := upper(model_in);
  fm boolean := false;
  sign_at text := '';
  point int;
  int_model text;
  frac_model text;
  decimals int;
  int_digits int;
  r numeric;
  negative boolean;
  digits text;
  ipart text;
  fpart text;
  first_zero int;
  out_int text := '';
  out_frac text := '';
  frac_mask text := '';
  k int;
  j int := 1;
  c text;
  forced boolean;
  lead int;
  lead_sign text;
  result text;
BEGIN
  IF left(model, 2) = 'FM' THEN fm := true; model := substr(model, 3); END IF;
  -- S first or last prints the sign always; MI last prints a trailing minus.
  IF left(model, 1) = 'S' THEN sign_at := 'L'; model := substr(model, 2);
  ELSIF length(model) > 1 AND right(model, 2) = 'MI' THEN sign_at := 'M'; model := left(model, -2);
  ELSIF right(model, 1) = 'S' THEN sign_at := 'T'; model := left(model, -1);
  END IF;
  point := coalesce(least(nullif(strpos(model, '.'), 0), nullif(strpos(model, 'D'), 0)), 0);
  int_model := CASE WHEN point = 0 THEN model ELSE left(model, point - 1) END;
  frac_model := CASE WHEN point = 0 THEN '' ELSE substr(model, point + 1) END;
  decimals := length(frac_model) - length(translate(frac_model, '90', ''));
  int_digits := length(int_model) - length(translate(int_model, '90', ''));
  IF translate(model, '90.,DG$', '') <> '' THEN RAISE EXCEPTION 'ORA-01481: invalid number format model'; END IF;
  r := round(v, decimals);
  negative := r < 0;
  digits := round(abs(r), decimals)::text;
  ipart := split_part(digits, '.', 1);
  fpart := split_part(digits, '.', 2);
  IF ipart = '0' THEN ipart := ''; END IF;
  IF length(ipart) > int_digits THEN
    RETURN repeat('#', length(model) + 1 + CASE WHEN sign_at = 'M' THEN 1 ELSE 0 END);
  END IF;
  first_zero := strpos(int_model, '0');
  k := length(ipart);
  FOR i IN REVERSE length(int_model)..1 LOOP
    c := substr(int_model, i, 1);
    forced := first_zero > 0 AND i >= first_zero;
    IF c IN ('9', '0') THEN
      IF k >= 1 THEN out_int := substr(ipart, k, 1) || out_int; k := k - 1;
      ELSE out_int := CASE WHEN forced THEN '0' ELSE ' ' END || out_int;
      END IF;
    ELSIF c IN (',', 'G') THEN
      out_int := CASE WHEN k >= 1 OR (forced AND i > first_zero) THEN CASE WHEN c = 'G' THEN group_char ELSE ',' END
                 ELSE ' ' END || out_int;
    ELSIF c = '$' THEN
      out_int := '$' || out_int;
    END IF;
  END LOOP;
  IF ipart = '' AND decimals = 0 AND right(out_int, 1) = ' ' THEN out_int := left(out_int, -1) || '0'; END IF;
  IF point > 0 THEN
    out_frac := CASE WHEN substr(model, point, 1) = 'D' THEN decimal_char ELSE '.' END;
    FOR i IN 1..length(frac_model) LOOP
      c := substr(frac_model, i, 1);
      IF c IN ('9', '0') THEN
        out_frac := out_frac || substr(fpart, j, 1);
        frac_mask := frac_mask || c;
        j := j + 1;
      END IF;
    END LOOP;
    -- Fill mode drops trailing zeros of optional ('9') decimals only; '0' decimals always print.
    IF fm THEN
      WHILE right(frac_mask, 1) = '9' AND right(out_frac, 1) = '0' LOOP
        out_frac := left(out_frac, -1);
        frac_mask := left(frac_mask, -1);
      END LOOP;
    END IF;
  END IF;
  -- The sign takes the place just before the first printed digit.
  lead := length(out_int) - length(ltrim(out_int, ' '));
  lead_sign := CASE WHEN sign_at = 'L' THEN CASE WHEN negative THEN '-' ELSE '+' END
                    WHEN sign_at <> '' THEN '' WHEN negative THEN '-' ELSE ' ' END;
  result := left(out_int, lead) || lead_sign || substr(out_int, lead + 1) || out_frac;
  IF sign_at = 'T' THEN result := result || CASE WHEN negative THEN '-' ELSE '+' END; END IF;
  IF sign_at = 'M' THEN result := result || CASE WHEN negative THEN '-' ELSE ' ' END; END IF;
  IF fm THEN result := ltrim(result, ' '); END IF;
  RETURN nullif(result, '');
END $$;
-- Month and day names: "MON" gives JAN, "Mon" Jan, "mon" jan.
CREATE OR REPLACE FUNCTION dbengine.ora_case_like(word text, pattern text) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN substr(pattern, 1, 1) BETWEEN 'A' AND 'Z' AND substr(pattern, 2, 1) BETWEEN 'a' AND 'z'
              THEN left(word, 1) || lower(substr(word, 2))
              WHEN substr(pattern, 1, 1) BETWEEN 'a' AND 'z' THEN lower(word) ELSE word END
$$;
CREATE OR REPLACE FUNCTION dbengine.ora_date_model_text(v timestamp, model text, language int) RETURNS text
  LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
  months text[] := CASE WHEN language = 1 THEN ARRAY['JANEIRO', 'FEVEREIRO', 'MARÇO', 'ABRIL', 'MAIO', 'JUNHO',
    'JULHO', 'AGOSTO', 'SETEMBRO', 'OUTUBRO', 'NOVEMBRO', 'DEZEMBRO'] ELSE ARRAY['JANUARY', 'FEBRUARY', 'MARCH',
    'APRIL', 'MAY', 'JUNE', 'JULY', 'AUGUST', 'SEPTEMBER', 'OCTOBER', 'NOVEMBER', 'DECEMBER'] END;
  days text[] := CASE WHEN language = 1 THEN ARRAY['DOMINGO', 'SEGUNDA-FEIRA', 'TERÇA-FEIRA', 'QUARTA-FEIRA',
    'QUINTA-FEIRA', 'SEXTA-FEIRA', 'SÁBADO'] ELSE ARRAY['SUNDAY', 'MONDAY', 'TUESDAY', 'WEDNESDAY', 'THURSDAY',
    'FRIDAY', 'SATURDAY'] END;
  mon_pt text[] := ARRAY['JAN', 'FEV', 'MAR', 'ABR', 'MAI', 'JUN', 'JUL', 'AGO', 'SET', 'OUT', 'NOV', 'DEZ'];
  dy_pt text[] := ARRAY['DOM', 'SEG', 'TER', 'QUA', 'QUI', 'SEX', 'SÁB'];
  y int := dbengine.ora_year(v);
  m int := extract(month FROM v);
  d int := extract(day FROM v);
  hh int := extract(hour FROM v);
  mi int := extract(minute FROM v);
  ss int := floor(extract(second FROM v));
  wd int := extract(dow FROM v);
  yday int := extract(doy FROM v);
  fm boolean := false;
  out text := '';
  i int := 1;
  n int := length(model);
  u text := upper(model);
  w text;
  e int;
  c text;
BEGIN
  WHILE i <= n LOOP
    c := substr(model, i, 1);
    IF c = '"' THEN
      e := strpos(substr(model, i + 1), '"');
      IF e = 0 THEN RAISE EXCEPTION 'ORA-01821: date format not recognized'; END IF;
      out := out || substr(model, i + 1, e - 1);
      i := i + e + 1;
    ELSIF substr(u, i, 2) = 'FM' THEN fm := NOT fm; i := i + 2;
    -- A year before 1 shows without its sign but in SYYYY.
    ELSIF substr(u, i, 5) = 'SYYYY' THEN
      out := out || CASE WHEN y < 0 THEN '-' ELSE '' END ||
             CASE WHEN fm THEN abs(y)::text ELSE lpad(abs(y)::text, 4, '0') END;
      i := i + 5;
    ELSIF substr(u, i, 4) IN ('YYYY', 'RRRR') THEN out := out || CASE WHEN fm THEN abs(y)::text ELSE lpad(abs(y)::text, 4, '0') END; i := i + 4;
    ELSIF substr(u, i, 3) = 'YYY' THEN out := out || CASE WHEN fm THEN (abs(y) % 1000)::text ELSE lpad((abs(y) % 1000)::text, 3, '0') END; i := i + 3;
    ELSIF substr(u, i, 2) IN ('YY', 'RR') THEN out := out || CASE WHEN fm THEN (abs(y) % 100)::text ELSE lpad((abs(y) % 100)::text, 2, '0') END; i := i + 2;
    ELSIF substr(u, i, 1) = 'Y' THEN out := out || (abs(y) % 10)::text; i := i + 1;
    ELSIF substr(u, i, 2) = 'MM' THEN out := out || CASE WHEN fm THEN m::text ELSE lpad(m::text, 2, '0') END; i := i + 2;
    ELSIF substr(u, i, 5) = 'MONTH' THEN
      w := dbengine.ora_case_like(months[m], substr(model, i, 5));
      IF NOT fm THEN w := rpad(w, greatest(9, length(w))); END IF;
      out := out || w; i := i + 5;
    ELSIF substr(u, i, 3) = 'MON' THEN
      out := out || dbengine.ora_case_like(CASE WHEN language = 1 THEN mon_pt[m] ELSE left(months[m], 3) END,
                                           substr(model, i, 3));
      i := i + 3;
    ELSIF substr(u, i, 2) = 'MI' THEN out := out || CASE WHEN fm THEN mi::text ELSE lpad(mi::text, 2, '0') END; i := i + 2;
    ELSIF substr(u, i, 3) = 'DDD' THEN out := out || CASE WHEN fm THEN yday::text ELSE lpad(yday::text, 3, '0') END; i := i + 3;
    ELSIF substr(u, i, 3) = 'DAY' THEN
      w := dbengine.ora_case_like(days[wd + 1], substr(model, i, 3));
      IF NOT fm THEN w := rpad(w, greatest(CASE WHEN language = 1 THEN 13 ELSE 9 END, length(w))); END IF;
      out := out || w; i := i + 3;
    ELSIF substr(u, i, 2) = 'DY' THEN
      out := out || dbengine.ora_case_like(CASE WHEN language = 1 THEN dy_pt[wd + 1] ELSE left(days[wd + 1], 3) END,
                                           substr(model, i, 2));
      i := i + 2;
    ELSIF substr(u, i, 2) = 'DD' THEN out := out || CASE WHEN fm THEN d::text ELSE lpad(d::text, 2, '0') END; i := i + 2;
    ELSIF substr(u, i, 1) = 'D' THEN out := out || (wd + 1)::text; i := i + 1;
    ELSIF substr(u, i, 4) = 'HH24' THEN out := out || CASE WHEN fm THEN hh::text ELSE lpad(hh::text, 2, '0') END; i := i + 4;
    ELSIF substr(u, i, 2) = 'HH' THEN
      w := (CASE WHEN hh % 12 = 0 THEN 12 ELSE hh % 12 END)::text;
      out := out || CASE WHEN fm THEN w ELSE lpad(w, 2, '0') END;
      i := i + CASE WHEN substr(u, i, 4) = 'HH12' THEN 4 ELSE 2 END;
    ELSIF substr(u, i, 5) = 'SSSSS' THEN
      w := (hh * 3600 + mi * 60 + ss)::text;
      out := out || CASE WHEN fm THEN w ELSE lpad(w, 5, '0') END; i := i + 5;
    ELSIF substr(u, i, 2) = 'SS' THEN out := out || CASE WHEN fm THEN ss::text ELSE lpad(ss::text, 2, '0') END; i := i + 2;
    ELSIF substr(u, i, 2) IN ('AM', 'PM') THEN out := out || CASE WHEN hh < 12 THEN 'AM' ELSE 'PM' END; i := i + 2;
    ELSIF substr(u, i, 4) IN ('A.M.', 'P.M.') THEN out := out || CASE WHEN hh < 12 THEN 'A.M.' ELSE 'P.M.' END; i := i + 4;
    ELSIF substr(u, i, 1) = 'Q' THEN out := out || ((m - 1) / 3 + 1)::text; i := i + 1;
    ELSIF substr(u, i, 2) = 'WW' THEN
      w := ((yday - 1) / 7 + 1)::text;
      out := out || CASE WHEN fm THEN w ELSE lpad(w, 2, '0') END; i := i + 2;
    ELSIF substr(u, i, 1) = 'J' THEN
      w := (v::date - date '1899-12-30' + 2415019)::text;
      out := out || CASE WHEN fm THEN w ELSE lpad(w, 7, '0') END; i := i + 1;
    ELSIF c ~ '^[[:alnum:]]$' THEN
      RAISE EXCEPTION 'ORA-01821: date format not recognized';
    ELSE
      out := out || c; i := i + 1;
    END IF;
  END LOOP;
  RETURN nullif(out, '');
END $$;
CREATE OR REPLACE FUNCTION dbengine.ora_char_to_date(t text, model text) RETURNS timestamp LANGUAGE plpgsql STABLE STRICT AS $$
DECLARE
  months text[] := ARRAY['JANUARY', 'FEBRUARY', 'MARCH', 'APRIL', 'MAY', 'JUNE', 'JULY', 'AUGUST', 'SEPTEMBER',
                         'OCTOBER', 'NOVEMBER', 'DECEMBER'];
  u text := upper(model);
  ut text := upper(t);
  y int;  -- NULL until the text gives it: a signed year may be negative
  m int := -1; d int := -1; hh int := 0; mi int := 0; ss int := 0;
  sign int;
  pm boolean := false;
  has_ampm boolean := false;
  p int := 1;  -- the next character of the text
  i int := 1;  -- the next character of the model
  b int;
  e int;
  num text;
  width int;
  found boolean;
BEGIN
  WHILE i <= length(u) LOOP
    -- A text that ends before its model leaves the model's other fields at their defaults.
    WHILE substr(t, p, 1) = ' ' LOOP p := p + 1; END LOOP;
    EXIT WHEN p > length(t);
    width := 0;
    IF substr(u, i, 1) = '"' THEN
      e := strpos(substr(u, i + 1), '"');
      IF e = 0 THEN RAISE EXCEPTION 'ORA-01821: date format not recognized'; END IF;
      p := p + e - 1;
      i := i + e + 1;
    ELSIF substr(u, i, 2) IN ('FM', 'FX') THEN i := i + 2;
    ELSIF substr(u, i, 4) IN ('YYYY', 'RRRR') OR substr(u, i, 5) = 'SYYYY' THEN width := 4;
    ELSIF substr(u, i, 2) IN ('YY', 'RR') THEN width := 4;
    ELSIF substr(u, i, 2) IN ('MM', 'MI', 'DD', 'SS', 'HH') THEN width := 2;
    ELSIF substr(u, i, 3) = 'MON' THEN
      found := false;
      FOR k IN 1..12 LOOP
        IF substr(ut, p, length(months[k])) = months[k] THEN m := k; p := p + length(months[k]); found := true; EXIT; END IF;
        IF substr(ut, p, 3) = left(months[k], 3) THEN m := k; p := p + 3; found := true; EXIT; END IF;
      END LOOP;
      IF NOT found THEN RAISE EXCEPTION 'ORA-01843: not a valid month'; END IF;
      i := i + CASE WHEN substr(u, i, 5) = 'MONTH' THEN 5 ELSE 3 END;
    ELSIF substr(u, i, 2) IN ('AM', 'PM') THEN
      has_ampm := true;
      IF substr(ut, p, 2) = 'PM' THEN pm := true; END IF;
      p := p + 2;
      i := i + 2;
    ELSIF substr(u, i, 1) ~ '^[[:alnum:]]$' THEN
      RAISE EXCEPTION 'ORA-01821: date format not recognized';
    ELSE
      i := i + 1;
      -- Punctuation in the model matches any punctuation (or none) in the text.
      IF p <= length(t) AND substr(t, p, 1) !~ '^[[:alnum:]]$' THEN p := p + 1; END IF;
    END IF;
    IF width > 0 THEN
      -- YY takes two digits; YYYY, RRRR and RR up to four; the others two.
      IF substr(u, i, 2) = 'YY' AND substr(u, i, 4) <> 'YYYY' THEN width := 2; END IF;
      b := p;
      sign := 1;
      IF substr(u, i, 5) = 'SYYYY' AND substr(t, p, 1) IN ('-', '+') THEN
        sign := CASE WHEN substr(t, p, 1) = '-' THEN -1 ELSE 1 END;
        p := p + 1;
      END IF;
      num := substring(substr(t, p, width) FROM '^[0-9]+');
      IF num IS NULL THEN RAISE EXCEPTION 'ORA-01858: a non-numeric character was found where a numeric was expected'; END IF;
      p := p + length(num);
      IF substr(u, i, 5) = 'SYYYY' THEN y := sign * num::int; i := i + 5;
      ELSIF substr(u, i, 4) = 'YYYY' THEN y := num::int; i := i + 4;
      ELSIF substr(u, i, 4) = 'RRRR' THEN
        y := num::int;
        IF length(num) <= 2 THEN y := y + CASE WHEN y < 50 THEN 2000 ELSE 1900 END; END IF;
        i := i + 4;
      ELSIF substr(u, i, 2) = 'YY' THEN y := num::int + 2000; i := i + 2;
      ELSIF substr(u, i, 2) = 'RR' THEN
        y := num::int;
        IF length(num) <= 2 THEN y := y + CASE WHEN y < 50 THEN 2000 ELSE 1900 END; END IF;
        i := i + 2;
      ELSIF substr(u, i, 2) = 'MM' THEN
        m := num::int; i := i + 2;
        IF m < 1 OR m > 12 THEN RAISE EXCEPTION 'ORA-01843: not a valid month'; END IF;
      ELSIF substr(u, i, 2) = 'MI' THEN
        mi := num::int; i := i + 2;
        IF mi > 59 THEN RAISE EXCEPTION 'ORA-01851: minutes must be between 0 and 59'; END IF;
      ELSIF substr(u, i, 2) = 'DD' THEN
        d := num::int; i := i + 2;
        IF d < 1 OR d > 31 THEN RAISE EXCEPTION 'ORA-01847: day of month must be between 1 and last day of month'; END IF;
      ELSIF substr(u, i, 4) = 'HH24' THEN
        hh := num::int; i := i + 4;
        IF hh > 23 THEN RAISE EXCEPTION 'ORA-01850: hour must be between 0 and 23'; END IF;
      ELSIF substr(u, i, 2) = 'HH' THEN
        hh := num::int; i := i + CASE WHEN substr(u, i, 4) = 'HH12' THEN 4 ELSE 2 END;
        IF hh < 1 OR hh > 12 THEN RAISE EXCEPTION 'ORA-01849: hour must be between 1 and 12'; END IF;
      ELSE
        ss := num::int; i := i + 2;
        IF ss > 59 THEN RAISE EXCEPTION 'ORA-01852: seconds must be between 0 and 59'; END IF;
      END IF;
    END IF;
  END LOOP;
  WHILE substr(t, p, 1) = ' ' LOOP p := p + 1; END LOOP;
  IF p <= length(t) THEN
    RAISE EXCEPTION 'ORA-01830: date format picture ends before converting entire input string';
  END IF;
  IF has_ampm AND hh = 12 THEN hh := 0; END IF;
  IF pm THEN hh := hh + 12; END IF;
  -- Missing fields default to the current month and year, the first day.
  IF y IS NULL THEN y := extract(year FROM localtimestamp); END IF;
  IF m < 0 THEN m := extract(month FROM localtimestamp); END IF;
  IF d < 0 THEN d := 1; END IF;
  IF y = 0 OR y < -4712 OR y > 9999 THEN
    RAISE EXCEPTION 'ORA-01841: (full) year must be between -4713 and +9999, and not be 0';
  END IF;
  IF d > dbengine.ora_days_in(y, m) THEN RAISE EXCEPTION 'ORA-01839: date not valid for month specified'; END IF;
  RETURN dbengine.ora_make_date(y, m, d, make_interval(hours => hh, mins => mi, secs => ss));
END $$;
-- Dates by their astronomical year (1 BC is year 0, as the engine counts), from 4713 BC to 9999 AD.
CREATE OR REPLACE FUNCTION dbengine.ora_year(v timestamp) RETURNS int LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN extract(year FROM v) < 0 THEN extract(year FROM v)::int + 1 ELSE extract(year FROM v)::int END
$$;
CREATE OR REPLACE FUNCTION dbengine.ora_days_in(y int, m int) RETURNS int LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN m = 2 AND ((y % 4 = 0 AND y % 100 <> 0) OR y % 400 = 0) THEN 29
    ELSE (ARRAY[31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31])[m] END
$$;
CREATE OR REPLACE FUNCTION dbengine.ora_make_date(y int, m int, d int, t interval DEFAULT interval '0')
  RETURNS timestamp LANGUAGE sql IMMUTABLE AS
  $$ SELECT make_timestamp(CASE WHEN y <= 0 THEN y - 1 ELSE y END, m, d, 0, 0, 0) + t $$;
CREATE OR REPLACE FUNCTION dbengine.ora_whole(v numeric) RETURNS numeric LANGUAGE plpgsql IMMUTABLE STRICT AS $$
BEGIN
  IF NOT (trunc(v) >= -9223372036854775808 AND trunc(v) < 9223372036854775808) THEN
    RAISE EXCEPTION 'ORA-01426: numeric overflow';
  END IF;
  RETURN trunc(v);
END $$;
-- Date arithmetic past Oracle's dates is an error, not a wrapped day.
CREATE OR REPLACE FUNCTION dbengine.ora_add_days(a timestamp, days numeric) RETURNS timestamp LANGUAGE plpgsql
  IMMUTABLE STRICT AS $$
DECLARE e numeric := extract(epoch FROM a) + days * 86400;
BEGIN
  IF e < extract(epoch FROM timestamp '4713-01-01 00:00:00 BC') OR e >= extract(epoch FROM timestamp '10000-01-01') THEN
    RAISE EXCEPTION 'ORA-01841: (full) year must be between -4713 and +9999, and not be 0';
  END IF;
  RETURN (a + days * interval '1 day')::timestamp(0);
END $$;
-- Months counted from year 0, floored so months before it still fall in January to December.
CREATE OR REPLACE FUNCTION dbengine.ora_add_months(v timestamp, n numeric) RETURNS timestamp LANGUAGE plpgsql
  IMMUTABLE STRICT AS $$
DECLARE
  y int := dbengine.ora_year(v);
  m int := extract(month FROM v);
  d int := extract(day FROM v);
  total numeric := y * 12 + (m - 1) + dbengine.ora_whole(n);
  years numeric := floor(total / 12);
  nm int;
BEGIN
  IF years < -4712 OR years > 9999 THEN
    RAISE EXCEPTION 'ORA-01841: (full) year must be between -4713 and +9999, and not be 0';
  END IF;
  nm := (total - years * 12)::int + 1;
  RETURN dbengine.ora_make_date(years::int, nm, CASE WHEN d = dbengine.ora_days_in(y, m)
    THEN dbengine.ora_days_in(years::int, nm) ELSE least(d, dbengine.ora_days_in(years::int, nm)) END,
    v - date_trunc('day', v));
END $$;
CREATE OR REPLACE FUNCTION dbengine.ora_last_day(v timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $$
  SELECT dbengine.ora_make_date(dbengine.ora_year(v), extract(month FROM v)::int,
    dbengine.ora_days_in(dbengine.ora_year(v), extract(month FROM v)::int), v - date_trunc('day', v))
$$;
CREATE OR REPLACE FUNCTION dbengine.ora_months_between(a timestamp, b timestamp) RETURNS numeric LANGUAGE plpgsql
  IMMUTABLE STRICT AS $$
DECLARE
  y1 int := dbengine.ora_year(a); m1 int := extract(month FROM a); d1 int := extract(day FROM a);
  y2 int := dbengine.ora_year(b); m2 int := extract(month FROM b); d2 int := extract(day FROM b);
  months numeric := (y1 - y2) * 12 + (m1 - m2);
BEGIN
  IF d1 <> d2 AND NOT (d1 = dbengine.ora_days_in(y1, m1) AND d2 = dbengine.ora_days_in(y2, m2)) THEN
    months := months + ((d1 + extract(epoch FROM a - date_trunc('day', a)) / 86400)
                        - (d2 + extract(epoch FROM b - date_trunc('day', b)) / 86400)) / 31;
  END IF;
  RETURN months;
END $$;
CREATE OR REPLACE FUNCTION dbengine.ora_next_day(v timestamp, day text) RETURNS timestamp LANGUAGE plpgsql
  IMMUTABLE STRICT AS $$
DECLARE
  target int := array_position(ARRAY['SUN', 'MON', 'TUE', 'WED', 'THU', 'FRI', 'SAT'], left(upper(day), 3)) - 1;
  add int;
BEGIN
  IF target IS NULL THEN RAISE EXCEPTION 'ORA-01846: not a valid day of the week'; END IF;
  add := (target - extract(dow FROM v)::int + 7) % 7;
  RETURN dbengine.ora_add_days(v, CASE WHEN add = 0 THEN 7 ELSE add END);
END $$;
CREATE OR REPLACE FUNCTION dbengine.ora_trunc(v timestamp, model text DEFAULT '') RETURNS timestamp LANGUAGE plpgsql
  IMMUTABLE AS $$
DECLARE f text := upper(coalesce(model, ''));
BEGIN
  IF f IN ('', 'DD', 'DDD', 'J') THEN RETURN date_trunc('day', v); END IF;
  IF f IN ('MM', 'MON', 'MONTH', 'RM') THEN RETURN date_trunc('month', v); END IF;
  IF f IN ('YYYY', 'YEAR', 'YY', 'Y', 'YYY', 'SYYYY', 'RRRR', 'RR') THEN RETURN date_trunc('year', v); END IF;
  IF f = 'Q' THEN RETURN date_trunc('quarter', v); END IF;
  IF f IN ('HH', 'HH24', 'HH12') THEN RETURN date_trunc('hour', v); END IF;
  IF f = 'MI' THEN RETURN date_trunc('minute', v); END IF;
  IF f IN ('D', 'DY', 'DAY') THEN RETURN date_trunc('day', v) - extract(dow FROM v)::int * interval '1 day'; END IF;
  RAISE EXCEPTION 'ORA-01898: too many precision specifiers';
END $$;
CREATE OR REPLACE FUNCTION dbengine.ora_round(v timestamp, model text DEFAULT 'DD') RETURNS timestamp LANGUAGE plpgsql
  IMMUTABLE AS $$
DECLARE f text := upper(coalesce(model, ''));
BEGIN
  IF f IN ('DD', '') THEN RETURN date_trunc('day', v + interval '12 hours'); END IF;
  IF f IN ('MM', 'MON', 'MONTH') THEN
    RETURN date_trunc('month', v) + CASE WHEN extract(day FROM v) >= 16 THEN interval '1 month' ELSE interval '0' END;
  END IF;
  IF f IN ('YYYY', 'YEAR', 'YY') THEN
    RETURN date_trunc('year', v) + CASE WHEN extract(month FROM v) >= 7 THEN interval '1 year' ELSE interval '0' END;
  END IF;
  RETURN dbengine.ora_trunc(v, f);
END $$;
-- The places of TRUNC and ROUND: a number has no digits beyond 10^126 or below 10^-130, so places past those
-- bounds act as the bound does.
CREATE OR REPLACE FUNCTION dbengine.ora_places(d numeric) RETURNS int LANGUAGE sql IMMUTABLE AS
  $$ SELECT greatest(-130, least(130, dbengine.ora_whole(d)))::int $$;
)SQL";
}

}  // namespace dbengine
