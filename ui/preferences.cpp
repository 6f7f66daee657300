/*
 * Builds the read-only preferences store on QSettings and reads string values from it. The
 * constructor picks an INI file or the native store from the folder and name it gets, and
 * ProductName supplies the name when none is given. OpenSection sets a prefix that every later key
 * lookup uses, so it must be called before reads that belong to that section.
 */
#include "ui/preferences.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace pellmark {

QString ProductName() {
  QString name = QCoreApplication::applicationName();
  // Unless the program set one, Qt names the application after the program's file, extension
  // and all.
  const QString program = QCoreApplication::instance()
                              ? QFileInfo(QCoreApplication::arguments().value(0)).fileName()
                              : QString();
  // When the application name equals the program's file name, the extension is cut off, e.g.
  // "pref.bin" gives "pref"; dot > 0 keeps a name like ".cfg" whole instead of emptying it.
  if (name.isEmpty() || name == program) {
    name = program;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0) name.truncate(dot);
  }
  // Because of this fallback the result is never empty, so every store built from it gets a name.
  return name.isEmpty() ? QStringLiteral("pellmark") : name;
}

void SetProductNames() {
  QCoreApplication::setOrganizationName(QStringLiteral("Velquor"));
  QCoreApplication::setApplicationName(QStringLiteral("Pellmark"));
}

TPrefFile::TPrefFile(const QString& folder, const QString& name) {
  if (!folder.isEmpty()) {
    const QString file = QDir(folder).filePath(name.isEmpty() ? ProductName() : name);
    FSettings = std::make_unique<QSettings>(file, QSettings::IniFormat);
  } else if (name.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive)) {
    FSettings = std::make_unique<QSettings>(
        QDir(QCoreApplication::applicationDirPath()).filePath(name), QSettings::IniFormat);
  } else if (name.isEmpty()) {
    // Without an organisation the product alone names the store, never "Unknown Organization".
    const QString organisation = QCoreApplication::organizationName();
    // With no organisation, the product goes in as the organisation argument and the application
    // argument stays empty.
    FSettings = std::make_unique<QSettings>(organisation.isEmpty() ? ProductName() : organisation,
                                            organisation.isEmpty() ? QString() : ProductName());
  } else {
    // "Company\Product": the native store of that organisation and application.
    QString path = name;
    // Backslashes become slashes so either separator splits, and only the last one does, e.g.
    // "A\B\C" gives organisation "A/B" and application "C".
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString organisation = slash < 0 ? QString() : path.left(slash);
    const QString application = slash < 0 ? path : path.mid(slash + 1);
    FSettings = std::make_unique<QSettings>(organisation.isEmpty() ? application : organisation,
                                            organisation.isEmpty() ? QString() : application);
  }
}

void TPrefFile::OpenSection(const QString& section) {
  // Only one trailing backslash is dropped, so "Main\" and "Main" open the same section.
  FSection = section.endsWith(QLatin1Char('\\')) ? section.chopped(1) : section;
}

QString TPrefFile::Key(const QString& name) const {
  // The "/" join makes the section a QSettings group; an empty section reads top-level keys.
  return FSection.isEmpty() ? name : FSection + QLatin1Char('/') + name;
}

bool TPrefFile::ValueExists(const QString& name) const { return FSettings->contains(Key(name)); }

bool TPrefFile::ReadString(const QString& name, QString& value) const {
  // Checking first keeps a missing value from overwriting the caller's string with an empty one.
  if (!ValueExists(name)) return false;
  value = FSettings->value(Key(name)).toString();
  return true;
}

}  // namespace pellmark
