/*
 * Decides which actions a registry window offers from the record set's state flags, finds the
 * first required field left empty, and builds message texts. The error messages end with a support
 * paragraph read from the connection settings file.
 */
#include "RegrasRegistro.h"

#include "data/ConnectionSettings.h"
#include "data/Field.h"

#include <QSettings>

AcoesDisponiveis acoesDisponiveis(bool aberto, bool modificavel, RecordSet::State estado, bool vazio)
{
    AcoesDisponiveis a;
    // Every action needs an open, modifiable set; without one, all five stay false.
    const bool podeMudar = aberto && modificavel;
    const bool editando = estado == RecordSet::State::Insert || estado == RecordSet::State::Edit;
    // New is offered in every state, editing included.
    a.novo = podeMudar;
    a.editar = podeMudar && estado == RecordSet::State::Browse;
    // Delete looks only at whether there are rows, not at the state, so it stays offered while
    // editing.
    a.excluir = podeMudar && !vazio;
    a.salvar = podeMudar && editando;
    a.cancelar = podeMudar && editando;
    return a;
}

Field *primeiroObrigatorioVazio(const RecordSet &dataSet)
{
    for (int i = 0; i < dataSet.fieldCount(); ++i) {
        Field *f = dataSet.field(i);
        // Tags other than 1 and 3 never make a field required; the first match returns at once.
        if ((f->Tag == 1 || f->Tag == 3) && f->asString().isEmpty())
            return f;
    }
    return nullptr;
}

QString mensagemCampoObrigatorio(const QString &label)
{
    QString upper = label;
    // Only a to z are shifted by code point, so "descrição" gives "DESCRIçãO".
    for (QChar &c : upper)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    return QStringLiteral("O campo ") + upper + QStringLiteral(" deve ser preenchido obrigatoriamente!");
}

Suporte Suporte::carrega()
{
    // A missing file or key gives that key's default.
    const QSettings ini(ConnectionSettings::settingsFilePath(), QSettings::IniFormat);
    auto value = [&ini](const char *key, const char *fallback) {
        // Keys are read under the suporte group; "sigla", for example, is looked up as
        // "suporte/sigla".
        return ini.value(QStringLiteral("suporte/") + QLatin1String(key), QString::fromUtf8(fallback)).toString();
    };
    // The values follow the member order of Suporte: departamento, sigla, telefone, ramais, site.
    return {value("departamento", "Diretoria de Tecnologia da Informação"), value("sigla", "DTI"),
            value("telefone", "(00) 0000-0000"), value("ramais", "0000"), value("site", "www.vorlane.edu")};
}

QString paragrafoSuporte(const Suporte &s)
{
    // Department, abbreviation, phone, extension and site, in that order, joined by fixed text.
    return QStringLiteral("Para maiores informações, entre contato com a ") + s.departamento + QStringLiteral(" - ")
           + s.sigla + QStringLiteral(".\n\nFone: ") + s.telefone + QStringLiteral(" Ramal ") + s.ramais
           + QStringLiteral(" - ") + s.site;
}

QString mensagemErroSalvar(const Suporte &suporte)
{
    return QStringLiteral("Não foi possível salvar!\n"
                          "Ocorreu um erro ao tentar salvar este registro.\n"
                          "Geralmente isto ocorre quando o registro que você está tentando salvar já está "
                          "cadastrado no sistema.\n"
                          "Por favor, verifique se o registro já está no sistema.\n\n")
           + paragrafoSuporte(suporte);
}

QString mensagemErroExcluir(const Suporte &suporte)
{
    // Same shape as the save message: fixed text, a blank line, then the support paragraph.
    return QStringLiteral("Não foi possível excluir!\n"
                          "Em algum lugar no sistema este registro está sendo utilizado.\n"
                          "Para que seja possível apagá-lo, é necessário localizar o\n"
                          "ponto do sistema que este está sendo utilizado.\n\n")
           + paragrafoSuporte(suporte);
}
