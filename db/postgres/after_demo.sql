-- After rows were loaded with their own codes, the sequences continue above them.
SELECT setval('vorn_seq_processos', coalesce((SELECT max(CODPROCESSO) FROM VORN_PROCESSOS), 0) + 1, false);
SELECT setval('vorn_seq_tramitacoes', coalesce((SELECT max(CODTRAMITACAO) FROM VORN_TRAMITACOES), 0) + 1, false);
SELECT setval('vorn_seq_tipoprocessos', coalesce((SELECT max(CODTIPOPROCESSO) FROM VORN_TIPOPROCESSOS), 0) + 1, false);
SELECT setval('vorn_seq_comexterna', coalesce((SELECT max(CODCOMEXTERNA) FROM VORN_COMEXTERNA), 0) + 1, false);
ANALYZE;
