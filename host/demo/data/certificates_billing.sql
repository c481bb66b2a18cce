-- The billing date of company 1, which the Zenthari, Selvardo and Dorvanel prints date their documents with
-- when no issue date is typed.
UPDATE KORVA_VEN.PARAMETROS SET DATA_FATURAMENTO = TO_DATE('04/03/2024', 'DD/MM/YYYY') WHERE CODIGO_EMPRESA = 1;
