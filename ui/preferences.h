#pragma once
// The read-only preferences store: named string values in sections, on QSettings.
#include <QSettings>
#include <QString>
#include <memory>

namespace pellmark {

class TPrefFile {
 public:
  // folder given: an INI file there named `name`, or the product name when `name` is empty,
  // without an extension added. No folder and a name ending in ".ini" (any case): that INI
  // file beside the executable. Otherwise the user's native store under `name` ("Company\Product"
  // gives organisation and application; a plain name is the application), or, without a name,
  // under the organisation and product names (the product alone without an organisation).
  TPrefFile(const QString& folder, const QString& name);
  explicit TPrefFile(const QString& name) : TPrefFile(QString(), name) {}

  void OpenSection(const QString& section);
  bool ValueExists(const QString& name) const;
  // False, leaving `value` as it was, when the value does not exist.
  bool ReadString(const QString& name, QString& value) const;

  // Where the values are read from: a file name, or the native store's path.
  QString Location() const { return FSettings->fileName(); }

 private:
  QString Key(const QString& name) const;

  std::unique_ptr<QSettings> FSettings;
  QString FSection;
};

// The product name the store uses when it is given no name: the application name the program
// set, else the program's file name without the text from its last "." ("pref" for pref.bin).
QString ProductName();

// The organisation and product of this program, for the stores made without a name. Set before
// the first store is made (the window's start).
void SetProductNames();

}  // namespace pellmark
