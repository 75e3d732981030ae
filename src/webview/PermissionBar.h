#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

// The question of a page that wants to use something (the camera, the location, ...): a bar
// above the page that blocks nothing. Block is the answer unless the person allows; Esc in the
// bar blocks.
class PermissionBar : public QFrame
{
    Q_OBJECT
public:
    static constexpr const char *AllowText = "Allow";
    static constexpr const char *BlockText = "Block";

    explicit PermissionBar(QWidget *parent = nullptr);

    // Shows the question, or hides the bar for an empty one.
    void Ask(const QString &question);
    QString Question() const;

signals:
    void Answered(bool allow);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLabel *m_text;
    QPushButton *m_allow;
    QPushButton *m_block;
};
