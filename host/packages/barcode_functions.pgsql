-- KORVA.GERA_DIGITO_BARCODE of barcode_functions.cpp as the server's function: the GS1 check digit of a GTIN-8,
-- -12, -13 or -14 code given without it; a code that does not fit its type is refused (ORA-20001).
CREATE OR REPLACE FUNCTION "KORVA"."GERA_DIGITO_BARCODE"(p_tipo numeric, p_barcode text) RETURNS text
  LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  tipo int;
  soma int := 0;
  peso int := 3;
BEGIN
  IF p_tipo IS NULL OR p_barcode IS NULL THEN RETURN NULL; END IF;
  tipo := trunc(p_tipo);
  IF tipo NOT IN (8, 12, 13, 14) THEN
    RAISE EXCEPTION 'ORA-20001: Tipo de código de barras inválido: %', trim_scale(p_tipo);
  END IF;
  IF length(p_barcode) <> tipo - 1 OR p_barcode !~ '^[0-9]*$' THEN
    RAISE EXCEPTION 'ORA-20001: Código de barras inválido para o tipo %: %', trim_scale(p_tipo), p_barcode;
  END IF;
  FOR i IN REVERSE length(p_barcode) .. 1 LOOP
    soma := soma + (ascii(substr(p_barcode, i, 1)) - 48) * peso;
    peso := 4 - peso;
  END LOOP;
  RETURN ((10 - soma % 10) % 10)::text;
END $$;
