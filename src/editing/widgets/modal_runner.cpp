/*
 * Chooses how dialogs and the file-open dialog are shown: runModal and pickOpenFile use a
 * substitute when one has been set, and otherwise QDialog::exec or QFileDialog. qtFileFilter
 * rewrites "Label|patterns" pairs into Qt's filter string.
 */
#include "editing/widgets/modal_runner.h"

#include <QDialog>
#include <QFileDialog>
#include <QStringList>

namespace rindle::editing {

namespace {

// Not owned: whoever sets a substitute must keep it alive until it is reset to nullptr.
ModalRunner* substituteRunner = nullptr;
FilePicker* substitutePicker = nullptr;

}  // namespace

void setModalRunner(ModalRunner* runner) { substituteRunner = runner; }
void setFilePicker(FilePicker* picker) { substitutePicker = picker; }

void runModal(QDialog& dialog) {
    if (substituteRunner) {
        substituteRunner->run(dialog);
        return;
    }
    dialog.exec();
}

std::optional<QString> pickOpenFile(QWidget* parent, const QString& filter) {
    if (substitutePicker) return substitutePicker->pickOpenFile(parent, filter);
    const QString path = QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
    // QFileDialog gives an empty path on cancel, which becomes nothing.
    if (path.isEmpty()) return std::nullopt;
    return path;
}

QString qtFileFilter(const char* pairs) {
    const QStringList parts = QString::fromUtf8(pairs).split(QLatin1Char('|'));
    QStringList filters;
    // Steps over pairs; a trailing label with no patterns is dropped. "Feeds|*.xml;*.rss|All
    // (*.*)|*.*" gives "Feeds (*.xml *.rss);;All (*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString label = parts[i];
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1String("*.*"), QLatin1String("*"));
        label.replace(QLatin1String("(*.*)"), QLatin1String("(*)"));
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        if (!label.contains(QLatin1Char('('))) label += QLatin1String(" (") + patterns + ')';
        filters << label;
    }
    return filters.join(QLatin1String(";;"));
}

}  // namespace rindle::editing
