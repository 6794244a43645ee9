#pragma once
// A bet page that shows nothing: it keeps the tip box's text and hands on no edit.

#include "engine/betoperations.h"

namespace pk::test {

class QuietReport : public OperationProgress, public BetPageView {
public:
    QString tip;
    bool editRefused = false;  // commitPendingEdit answers false

    void setRunning(bool) override {}
    void pump() override {}
    void pumpHoldingInput() override {}
    void showProgress(bool) override {}
    void setProgressMaximum(double) override {}
    void setProgressValue(double) override {}
    void setStatus(const QString&) override {}
    QString tipText() const override { return tip; }
    void setTipText(const QString& t) override { tip = t; }
    void showBetRecords(bool) override {}
    void selectBetPage() override {}
    bool commitPendingEdit() override { return !editRefused; }
};

} // namespace pk::test
