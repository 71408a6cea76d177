#include "look/widgets/skin_apply.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QWidget>
#include <optional>

#include "look/skins.h"

namespace rindle::look {

namespace {

// The style sheet text of the named skin; none for "Off" and for a name that loads no skin.
std::optional<QString> sheetOf(const std::filesystem::path& appDir, const std::string& name) {
    const auto sheet = styleSheetOf(appDir, name);
    if (!sheet) return std::nullopt;
    QFile file(QString::fromStdString(sheet->string()));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QDir::setSearchPaths(QStringLiteral("skin"),
                         {QString::fromStdString(sheet->parent_path().string())});
    return QString::fromUtf8(file.readAll());
}

}  // namespace

bool applySkin(const std::filesystem::path& appDir, const std::string& name) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app) return false;
    // A name that loads nothing leaves the windows plain, not in the previous skin. The new
    // sheet replaces the old one in a single step: every window is re-polished once.
    const std::optional<QString> sheet = sheetOf(appDir, name);
    // Qt 6.4 keeps a dangling pointer to a widget that was made under one sheet and never
    // polished when the sheet is taken away, another one set and the widget then deleted: the
    // next change of sheet crashes. Polishing every widget first (the dialogs made at start-up
    // and not yet shown, above all) leaves no such widget behind.
    for (QWidget* widget : QApplication::allWidgets()) widget->ensurePolished();
    app->setStyleSheet(sheet.value_or(QString()));
    return sheet.has_value();
}

}  // namespace rindle::look
