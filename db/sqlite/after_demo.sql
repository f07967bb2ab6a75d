-- The demo rows leave no dossier marked as written by a transaction.
DELETE FROM VORN_PROCESSO_GRAVADO;
