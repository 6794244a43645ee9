#include "shell/aboutpage.h"

#include "shell/layout.h"

#include <QLabel>

namespace pk {

AboutPage::AboutPage(QWidget* parent) : QFrame(parent) {
    version_ = new QLabel(QStringLiteral("Pelora V1.0"), this);
    version_->setObjectName(QStringLiteral("LabelappVer"));
    version_->setAlignment(Qt::AlignCenter);
    QFont f = version_->font();
    f.setPointSizeF(15.75);
    version_->setFont(f);
    version_->setGeometry(toPixels(TwipRect{45, 210, 5325, 330}));
}

void AboutPage::setVersionText(const QString& text) { version_->setText(text); }
QString AboutPage::versionText() const { return version_->text(); }

} // namespace pk
