#pragma once
// Message boxes behind one seam, so tests never wait for a person.
#include <QString>
#include <QStringList>

class Alerts {
public:
    virtual ~Alerts() = default;
    // A modal message with an OK button.
    virtual void message(const QString& text, const QString& detail = QString()) = 0;

    static Alerts& current();
    // Installs a replacement (not owned); nullptr restores the real boxes.
    static void setCurrent(Alerts* alerts);
};

class QtAlerts : public Alerts {
public:
    void message(const QString& text, const QString& detail) override;
};

// Records every message instead of showing it.
class RecordingAlerts : public Alerts {
public:
    QStringList shown;  // text, or "text | detail" when a detail was given
    void message(const QString& text, const QString& detail) override {
        shown << (detail.isEmpty() ? text : text + QStringLiteral(" | ") + detail);
    }
};
