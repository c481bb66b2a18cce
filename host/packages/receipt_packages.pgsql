-- The routines of receipt_packages.cpp as the server's functions.

-- The digits of a text, in order (NULL when none is left).
CREATE OR REPLACE FUNCTION "KORVA"."SO_NUMERO"(p_texto text) RETURNS text LANGUAGE sql IMMUTABLE AS
  $$ SELECT nullif(regexp_replace(p_texto, '[^0-9]', '', 'g'), '') $$;

-- Reverses what a received box consumed: the entry batches made from that received item go.
CREATE OR REPLACE FUNCTION "KORVA_PCP"."PKG_LOTE_ENTRADA.ESTORNA_CONSUMO_OORDEM_CARGMTO"(p_id numeric) RETURNS void
  LANGUAGE sql AS $$ DELETE FROM "KORVA_PCP"."LOTE_ENTRADA" WHERE "ID_ITEM_RECEPCAO_PRODUTO" = p_id $$;
