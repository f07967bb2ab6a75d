-- Shared server of a multi-workstation installation. Codes are bigint
-- (read by the client as double); dates are timestamps to the second.

CREATE TABLE DUAL (DUMMY VARCHAR(1));
INSERT INTO DUAL VALUES ('X');

-- TO_CHAR as the institution's server writes it: month names in Portuguese,
-- blank-padded to 9 characters by "Month"; the other elements as PostgreSQL.
CREATE FUNCTION vorn_to_char(d timestamp, fmt text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN upper(fmt) = 'MONTH' THEN
    rpad(CASE WHEN fmt = 'MONTH' THEN upper(m) WHEN fmt = 'month' THEN lower(m) ELSE m END, 9)
  ELSE to_char(d, upper(fmt)) END
  FROM (SELECT (ARRAY['Janeiro','Fevereiro','Março','Abril','Maio','Junho','Julho','Agosto',
                      'Setembro','Outubro','Novembro','Dezembro'])[extract(month FROM d)::int] AS m) n
$$;
CREATE FUNCTION vorn_to_char(v numeric) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT v::text $$;
CREATE FUNCTION vorn_to_number(v text) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT trim(v)::numeric $$;
CREATE FUNCTION vorn_to_number(v numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT v $$;
-- UPPER of a number as the institution's server takes it, of the number's
-- text: the table picker's prefix search on a code column.
CREATE FUNCTION upper(v integer) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT v::text $$;
CREATE FUNCTION upper(v bigint) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT v::text $$;
CREATE FUNCTION upper(v numeric) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT v::text $$;

CREATE TABLE VORN_UNIDADES (
  CODUNIDADE bigint PRIMARY KEY,
  NOME varchar(100) NOT NULL,
  SIGLA varchar(20) NOT NULL,
  COD_UNID_PROTOCOLIZADORA bigint
);

CREATE TABLE VORN_SETORES (
  CODSETOR bigint PRIMARY KEY,
  IDENTSETOR varchar(10) NOT NULL,
  DESCRICAO varchar(70) NOT NULL,
  DATAINCLUSAO timestamp(0) NOT NULL,
  DATAEXCLUSAO timestamp(0),
  SITUACAO varchar(7) NOT NULL,
  PERTENCE varchar(3) NOT NULL,
  NIVEL varchar(15),
  RAMAL varchar(16),
  SALA varchar(16),
  EMAIL varchar(40),
  CODUNIDADE bigint REFERENCES VORN_UNIDADES (CODUNIDADE)
);
CREATE INDEX VORN_SETORES_DESCRICAO ON VORN_SETORES (SITUACAO, DESCRICAO);
CREATE INDEX VORN_SETORES_NIVEL ON VORN_SETORES (SITUACAO, PERTENCE, NIVEL);
CREATE INDEX VORN_SETORES_UNIDADE ON VORN_SETORES (CODUNIDADE, SITUACAO);

CREATE TABLE VORN_USUARIOS (
  CODUSUARIO bigint PRIMARY KEY,
  NOME varchar(60) NOT NULL,
  NUMMATRIC integer NOT NULL,
  SENHA varchar(32),
  PASSWORD varchar(30)
);
CREATE INDEX VORN_USUARIOS_MATRIC ON VORN_USUARIOS (NUMMATRIC);
CREATE INDEX VORN_USUARIOS_NOME ON VORN_USUARIOS (NOME);
CREATE INDEX VORN_USUARIOS_NOME_P ON VORN_USUARIOS (NOME varchar_pattern_ops);
CREATE INDEX VORN_USUARIOS_NOME_U ON VORN_USUARIOS (upper(NOME) text_pattern_ops);
-- The table picker's prefix search on the student and staff views' name.
CREATE INDEX VORN_USUARIOS_NOME40_U ON VORN_USUARIOS (upper(substr(NOME, 1, 40)::varchar(40)) text_pattern_ops);

CREATE TABLE VORN_SERVIDORES (
  CODSERVIDOR bigint PRIMARY KEY REFERENCES VORN_USUARIOS (CODUSUARIO),
  CODUNIDADE bigint NOT NULL REFERENCES VORN_UNIDADES (CODUNIDADE)
);

CREATE TABLE VORN_ALUNOS (
  CODALUNO bigint PRIMARY KEY REFERENCES VORN_USUARIOS (CODUSUARIO)
);

CREATE TABLE VORN_APLICACOES (
  CODAPLICACAO bigint PRIMARY KEY,
  NOME varchar(60) NOT NULL,
  EXECUTAVEL varchar(60) NOT NULL
);

CREATE TABLE VORN_AUTAPLICACOES (
  CODAPLICACAO bigint NOT NULL REFERENCES VORN_APLICACOES (CODAPLICACAO),
  CODUSUARIO bigint NOT NULL REFERENCES VORN_USUARIOS (CODUSUARIO),
  DTAUTORIZACAO timestamp(0) NOT NULL,
  PARAMETRO numeric,
  PERFIL varchar(1),
  PRIMARY KEY (CODUSUARIO, CODAPLICACAO)
);

CREATE TABLE VORN_AUDITUSOS (
  CODUSUARIO bigint NOT NULL REFERENCES VORN_USUARIOS (CODUSUARIO),
  CODAPLICACAO bigint NOT NULL REFERENCES VORN_APLICACOES (CODAPLICACAO),
  DTINICIOUSO timestamp(0) NOT NULL,
  MAQUINA varchar(64) NOT NULL,
  PRIMARY KEY (CODUSUARIO, CODAPLICACAO, MAQUINA)
);

CREATE TABLE VORN_TIPOPROCESSOS (
  CODTIPOPROCESSO bigint PRIMARY KEY,
  DESCRICAO varchar(30) NOT NULL
);
CREATE INDEX VORN_TIPOPROCESSOS_DESCRICAO ON VORN_TIPOPROCESSOS (DESCRICAO);
-- The code and the name beside the capitals: a search reads the index alone.
CREATE INDEX VORN_TIPOPROCESSOS_DESCRICAO_U ON VORN_TIPOPROCESSOS (upper(DESCRICAO) text_pattern_ops)
  INCLUDE (CODTIPOPROCESSO, DESCRICAO);

CREATE TABLE VORN_COMEXTERNA (
  CODCOMEXTERNA bigint PRIMARY KEY,
  NOME varchar(60) NOT NULL
);
CREATE INDEX VORN_COMEXTERNA_NOME ON VORN_COMEXTERNA (NOME);
CREATE INDEX VORN_COMEXTERNA_NOME_P ON VORN_COMEXTERNA (NOME varchar_pattern_ops);
-- The code and the name beside the capitals: a search reads the index alone.
CREATE INDEX VORN_COMEXTERNA_NOME_U ON VORN_COMEXTERNA (upper(NOME) text_pattern_ops)
  INCLUDE (CODCOMEXTERNA, NOME);

CREATE TABLE VORN_PROCESSOS (
  CODPROCESSO bigint PRIMARY KEY,
  CODSETOR bigint REFERENCES VORN_SETORES (CODSETOR),
  CODUSUARIO bigint REFERENCES VORN_USUARIOS (CODUSUARIO),
  CODCOMEXTERNA bigint REFERENCES VORN_COMEXTERNA (CODCOMEXTERNA),
  ORIGEM bigint NOT NULL,
  DESTINO bigint NOT NULL,
  NRPROCESSO bigint NOT NULL,
  ANO bigint NOT NULL,
  DATAPROCESSO timestamp(0) NOT NULL,
  ASSUNTO varchar(1000) NOT NULL,
  SITUACAO varchar(1) NOT NULL,
  CODTIPOPROCESSO bigint REFERENCES VORN_TIPOPROCESSOS (CODTIPOPROCESSO),
  NOMEINTERESSADO varchar(60),
  CODUNIDADE bigint REFERENCES VORN_UNIDADES (CODUNIDADE)
);
CREATE INDEX VORN_PROCESSOS_NUMERO ON VORN_PROCESSOS (NRPROCESSO, ANO);
-- The short number as the routing windows look it up.
CREATE INDEX VORN_PROCESSOS_CURTO ON VORN_PROCESSOS
  ((lpad((NRPROCESSO % 1000000)::text, 6, '0')), (ANO::text));
CREATE INDEX VORN_PROCESSOS_NUMPROCESSO ON VORN_PROCESSOS
  ((lpad((NRPROCESSO % 1000000)::text, 6, '0') || '/' || ANO::text));
-- Searches by prefix: "col LIKE 'x%'" and "UPPER(col) LIKE UPPER('x%')",
-- listed in the column's order.
CREATE INDEX VORN_PROCESSOS_ASSUNTO ON VORN_PROCESSOS (ASSUNTO);
CREATE INDEX VORN_PROCESSOS_ASSUNTO_P ON VORN_PROCESSOS (ASSUNTO varchar_pattern_ops);
CREATE INDEX VORN_PROCESSOS_ASSUNTO_U ON VORN_PROCESSOS (upper(ASSUNTO) text_pattern_ops);
CREATE INDEX VORN_PROCESSOS_INTERESSADO ON VORN_PROCESSOS (NOMEINTERESSADO);
CREATE INDEX VORN_PROCESSOS_INTERESSADO_P ON VORN_PROCESSOS (NOMEINTERESSADO varchar_pattern_ops);
CREATE INDEX VORN_PROCESSOS_INTERESSADO_U ON VORN_PROCESSOS (upper(NOMEINTERESSADO) text_pattern_ops);
CREATE INDEX VORN_PROCESSOS_SETOR ON VORN_PROCESSOS (CODSETOR);
CREATE INDEX VORN_PROCESSOS_USUARIO ON VORN_PROCESSOS (CODUSUARIO);
CREATE INDEX VORN_PROCESSOS_COMEXTERNA ON VORN_PROCESSOS (CODCOMEXTERNA);
CREATE INDEX VORN_PROCESSOS_TIPO ON VORN_PROCESSOS (CODTIPOPROCESSO);
CREATE INDEX VORN_PROCESSOS_UNIDADE ON VORN_PROCESSOS (CODUNIDADE);

CREATE TABLE VORN_TRAMITACOES (
  CODTRAMITACAO bigint PRIMARY KEY,
  CODPROCESSO bigint REFERENCES VORN_PROCESSOS (CODPROCESSO),
  CODSETOR bigint REFERENCES VORN_SETORES (CODSETOR),
  CODSETOR_DES bigint REFERENCES VORN_SETORES (CODSETOR),
  DATA timestamp(0),
  CODUSUARIO bigint REFERENCES VORN_USUARIOS (CODUSUARIO)
);
CREATE INDEX VORN_TRAMITACOES_PROCESSO ON VORN_TRAMITACOES (CODPROCESSO, DATA, CODTRAMITACAO);
CREATE INDEX VORN_TRAMITACOES_SETOR ON VORN_TRAMITACOES (CODSETOR);
CREATE INDEX VORN_TRAMITACOES_SETOR_DES ON VORN_TRAMITACOES (CODSETOR_DES);

-- Server-assigned codes: a row sent with 0 or without the code gets one
-- larger than every existing code. Every code comes from the table's
-- sequence, so two transactions never take the same one. Rows written with
-- codes of their own (a load) may lie ahead of the sequence: then it is
-- moved past them, forward only and by one transaction at a time, before
-- the code is taken.
CREATE FUNCTION vorn_next_code(seq regclass, tab text, col text) RETURNS bigint
LANGUAGE plpgsql AS $$
DECLARE
  v bigint := nextval(seq);
  m bigint;
  last bigint;
BEGIN
  EXECUTE format('SELECT max(%I) FROM %I', col, tab) INTO m;
  IF m IS NOT NULL AND v <= m THEN
    PERFORM pg_advisory_xact_lock(seq::oid::bigint);
    EXECUTE format('SELECT last_value FROM %s', seq) INTO last;
    IF last < m THEN
      PERFORM setval(seq, m);
    END IF;
    v := nextval(seq);
  END IF;
  RETURN v;
END $$;

CREATE SEQUENCE VORN_SEQ_PROCESSOS;
CREATE SEQUENCE VORN_SEQ_TRAMITACOES;
CREATE SEQUENCE VORN_SEQ_TIPOPROCESSOS;
CREATE SEQUENCE VORN_SEQ_COMEXTERNA;

CREATE FUNCTION vorn_codigo_processo() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.CODPROCESSO IS NULL OR NEW.CODPROCESSO = 0 THEN
    NEW.CODPROCESSO := vorn_next_code('vorn_seq_processos', 'vorn_processos', 'codprocesso');
  END IF;
  RETURN NEW;
END $$;
CREATE TRIGGER VORN_PROCESSOS_CODIGO BEFORE INSERT ON VORN_PROCESSOS
  FOR EACH ROW EXECUTE FUNCTION vorn_codigo_processo();

CREATE FUNCTION vorn_codigo_tramitacao() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.CODTRAMITACAO IS NULL OR NEW.CODTRAMITACAO = 0 THEN
    NEW.CODTRAMITACAO := vorn_next_code('vorn_seq_tramitacoes', 'vorn_tramitacoes', 'codtramitacao');
  END IF;
  -- A move written with only the routing column names the same sector in both.
  IF NEW.CODSETOR_DES IS NULL THEN
    NEW.CODSETOR_DES := NEW.CODSETOR;
  END IF;
  RETURN NEW;
END $$;
CREATE TRIGGER VORN_TRAMITACOES_CODIGO BEFORE INSERT ON VORN_TRAMITACOES
  FOR EACH ROW EXECUTE FUNCTION vorn_codigo_tramitacao();

CREATE FUNCTION vorn_codigo_tipoprocesso() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.CODTIPOPROCESSO IS NULL OR NEW.CODTIPOPROCESSO = 0 THEN
    NEW.CODTIPOPROCESSO := vorn_next_code('vorn_seq_tipoprocessos', 'vorn_tipoprocessos', 'codtipoprocesso');
  END IF;
  RETURN NEW;
END $$;
CREATE TRIGGER VORN_TIPOPROCESSOS_CODIGO BEFORE INSERT ON VORN_TIPOPROCESSOS
  FOR EACH ROW EXECUTE FUNCTION vorn_codigo_tipoprocesso();

CREATE FUNCTION vorn_codigo_comexterna() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.CODCOMEXTERNA IS NULL OR NEW.CODCOMEXTERNA = 0 THEN
    NEW.CODCOMEXTERNA := vorn_next_code('vorn_seq_comexterna', 'vorn_comexterna', 'codcomexterna');
  END IF;
  RETURN NEW;
END $$;
CREATE TRIGGER VORN_COMEXTERNA_CODIGO BEFORE INSERT ON VORN_COMEXTERNA
  FOR EACH ROW EXECUTE FUNCTION vorn_codigo_comexterna();

-- The dossier that the calling transaction wrote last, kept in a
-- transaction-local setting for the first-move procedure.
CREATE FUNCTION vorn_processo_gravado() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  PERFORM set_config('vorn.processo_gravado', NEW.CODPROCESSO::text, true);
  RETURN NEW;
END $$;
CREATE TRIGGER VORN_PROCESSOS_GRAVADO AFTER INSERT OR UPDATE ON VORN_PROCESSOS
  FOR EACH ROW EXECUTE FUNCTION vorn_processo_gravado();

CREATE PROCEDURE VORN_PROC_TRAMITACAO_INICIAL(P_CODUSUARIO numeric, P_CODSETOR numeric)
LANGUAGE plpgsql AS $$
DECLARE
  v_processo bigint := nullif(current_setting('vorn.processo_gravado', true), '')::bigint;
  v_primeira bigint;
BEGIN
  IF v_processo IS NULL THEN
    RAISE EXCEPTION 'VORN_PROC_TRAMITACAO_INICIAL: nenhum processo gravado nesta transação';
  END IF;
  SELECT CODTRAMITACAO INTO v_primeira FROM VORN_TRAMITACOES
   WHERE CODPROCESSO = v_processo ORDER BY DATA, CODTRAMITACAO LIMIT 1;
  IF v_primeira IS NULL THEN
    INSERT INTO VORN_TRAMITACOES (CODPROCESSO, CODSETOR, CODSETOR_DES, DATA, CODUSUARIO)
    VALUES (v_processo, P_CODSETOR, P_CODSETOR,
            CAST(date_trunc('second', statement_timestamp()) AS timestamp), P_CODUSUARIO);
  ELSE
    UPDATE VORN_TRAMITACOES SET CODSETOR = P_CODSETOR, CODSETOR_DES = P_CODSETOR
     WHERE CODTRAMITACAO = v_primeira;
  END IF;
  PERFORM set_config('vorn.processo_gravado', '', true);
END $$;

-- Dossiers by their short number; where several units share one, the
-- dossier registered first comes first.
CREATE VIEW VORN_VW_PROCESSOS AS
SELECT CODPROCESSO, NOMEINTERESSADO, ASSUNTO, DESTINO,
       lpad((NRPROCESSO % 1000000)::text, 6, '0') AS NUMERO,
       ANO::text AS ANO,
       lpad((NRPROCESSO % 1000000)::text, 6, '0') || '/' || ANO::text AS NUMPROCESSO
  FROM VORN_PROCESSOS
 ORDER BY CODPROCESSO;

-- A dossier's moves, the most recent first.
CREATE VIEW VORN_VW_TRAMITACOES AS
SELECT T.CODPROCESSO, S.DESCRICAO AS SETOR_ATUAL, T.DATA AS DATA_SETOR
  FROM VORN_TRAMITACOES T JOIN VORN_SETORES S ON S.CODSETOR = T.CODSETOR
 ORDER BY T.CODPROCESSO, T.DATA DESC, T.CODTRAMITACAO DESC;

CREATE VIEW VORN_VW_SETORES AS
SELECT CODSETOR, DESCRICAO, substr(IDENTSETOR || ' - ' || DESCRICAO, 1, 70)::varchar(70) AS DESCRICAO2,
       SITUACAO, CODUNIDADE
  FROM VORN_SETORES;

CREATE VIEW VORN_VW_ALUNOS AS
SELECT U.CODUSUARIO, U.NUMMATRIC, substr(U.NOME, 1, 40)::varchar(40) AS NOME
  FROM VORN_USUARIOS U JOIN VORN_ALUNOS A ON A.CODALUNO = U.CODUSUARIO;

CREATE VIEW VORN_VW_SERVIDORES AS
SELECT U.CODUSUARIO, U.NUMMATRIC, substr(U.NOME, 1, 40)::varchar(40) AS NOME
  FROM VORN_USUARIOS U JOIN VORN_SERVIDORES S ON S.CODSERVIDOR = U.CODUSUARIO;

-- ---------------------------------------------------------------------------
-- vorn-db update: the statements from here on may run again on a database of
-- the system that was made before them; "vorn-db update" runs them to bring
-- such a database up to date.

-- No move is written while the objects below are made and filled.
LOCK TABLE VORN_TRAMITACOES IN SHARE ROW EXCLUSIVE MODE;

-- Who made a move: a move written without its user takes the one that the
-- program set on the session after the login (the setting vorn.codusuario).
CREATE OR REPLACE FUNCTION vorn_tramitacao_usuario() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.CODUSUARIO IS NULL THEN
    NEW.CODUSUARIO := nullif(current_setting('vorn.codusuario', true), '')::bigint;
  END IF;
  RETURN NEW;
END $$;
CREATE OR REPLACE TRIGGER VORN_TRAMITACOES_USUARIO BEFORE INSERT ON VORN_TRAMITACOES
  FOR EACH ROW EXECUTE FUNCTION vorn_tramitacao_usuario();

-- Where each dossier is now: the sector of its most recent move (the first
-- row of VORN_VW_TRAMITACOES), with that move's date and user and the sector
-- of the move before it. Kept by the trigger below, so that a sector's
-- dossiers and the count per sector are read without going through every move.
CREATE TABLE IF NOT EXISTS VORN_LOCAL_PROCESSOS (
  CODPROCESSO bigint PRIMARY KEY,
  CODTRAMITACAO bigint NOT NULL,
  CODSETOR bigint NOT NULL,
  DATA timestamp(0),
  CODUSUARIO bigint,
  CODSETOR_ANTERIOR bigint
);
CREATE INDEX IF NOT EXISTS VORN_LOCAL_PROCESSOS_SETOR ON VORN_LOCAL_PROCESSOS (CODSETOR, DATA, CODPROCESSO);

-- Works a dossier's place out again from its moves, in the order of
-- VORN_VW_TRAMITACOES; a dossier left without moves has none. Two
-- transactions moving one dossier take turns here, each reading the other's
-- committed move.
CREATE OR REPLACE FUNCTION vorn_recalcula_local(p_processo bigint) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  PERFORM pg_advisory_xact_lock(1952, (p_processo % 2147483647)::int);
  DELETE FROM VORN_LOCAL_PROCESSOS WHERE CODPROCESSO = p_processo;
  INSERT INTO VORN_LOCAL_PROCESSOS (CODPROCESSO, CODTRAMITACAO, CODSETOR, DATA, CODUSUARIO, CODSETOR_ANTERIOR)
  SELECT T.CODPROCESSO, T.CODTRAMITACAO, T.CODSETOR, T.DATA, T.CODUSUARIO,
         (SELECT A.CODSETOR FROM VORN_TRAMITACOES A JOIN VORN_SETORES SA ON SA.CODSETOR = A.CODSETOR
           WHERE A.CODPROCESSO = p_processo
           ORDER BY A.DATA DESC, A.CODTRAMITACAO DESC OFFSET 1 LIMIT 1)
    FROM VORN_TRAMITACOES T JOIN VORN_SETORES S ON S.CODSETOR = T.CODSETOR
   WHERE T.CODPROCESSO = p_processo
   ORDER BY T.DATA DESC, T.CODTRAMITACAO DESC LIMIT 1;
END $$;

CREATE OR REPLACE FUNCTION vorn_tramitacoes_local() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP <> 'INSERT' THEN
    PERFORM vorn_recalcula_local(OLD.CODPROCESSO);
  END IF;
  IF TG_OP = 'INSERT' OR (TG_OP = 'UPDATE' AND NEW.CODPROCESSO IS DISTINCT FROM OLD.CODPROCESSO) THEN
    PERFORM vorn_recalcula_local(NEW.CODPROCESSO);
  END IF;
  RETURN NULL;
END $$;
CREATE OR REPLACE TRIGGER VORN_TRAMITACOES_LOCAL
  AFTER INSERT OR DELETE OR UPDATE OF CODPROCESSO, CODSETOR, DATA, CODUSUARIO ON VORN_TRAMITACOES
  FOR EACH ROW EXECUTE FUNCTION vorn_tramitacoes_local();

-- The places of the dossiers moved before the table existed.
INSERT INTO VORN_LOCAL_PROCESSOS (CODPROCESSO, CODTRAMITACAO, CODSETOR, DATA, CODUSUARIO, CODSETOR_ANTERIOR)
SELECT CODPROCESSO, CODTRAMITACAO, CODSETOR, DATA, CODUSUARIO, ANTERIOR
  FROM (SELECT T.CODPROCESSO, T.CODTRAMITACAO, T.CODSETOR, T.DATA, T.CODUSUARIO,
               LEAD(T.CODSETOR) OVER ORDEM AS ANTERIOR, ROW_NUMBER() OVER ORDEM AS N
          FROM VORN_TRAMITACOES T JOIN VORN_SETORES S ON S.CODSETOR = T.CODSETOR
        WINDOW ORDEM AS (PARTITION BY T.CODPROCESSO ORDER BY T.DATA DESC, T.CODTRAMITACAO DESC)) L
 WHERE N = 1
ON CONFLICT (CODPROCESSO) DO NOTHING;
ANALYZE VORN_LOCAL_PROCESSOS;

-- The table picker's first rows of a name prefix on the student and staff
-- views come in the views' name order from this index: the program walks the
-- prefix's spellings as ranges of the name cut to 40 characters, one after
-- another. It holds the views' other columns of VORN_USUARIOS, so that each
-- range is read from the index alone.
CREATE INDEX IF NOT EXISTS VORN_USUARIOS_NOME40 ON VORN_USUARIOS ((substr(NOME, 1, 40)::varchar(40)))
  INCLUDE (CODUSUARIO, NUMMATRIC, NOME);
