#pragma once
// The About page's frame: the version line.

#include <QFrame>

class QLabel;

namespace pk {

class AboutPage : public QFrame {
public:
    explicit AboutPage(QWidget* parent = nullptr);
    void setVersionText(const QString& text);
    QString versionText() const;

private:
    QLabel* version_ = nullptr;  // LabelappVer
};

} // namespace pk
