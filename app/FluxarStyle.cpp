#include "FluxarStyle.h"

#include <QMenu>
#include <QStyleOption>

int FluxarStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                           QStyleHintReturn *data) const
{
    switch (hint) {
    case SH_ToolTip_WakeUpDelay: return 400;
    case SH_ComboBox_Popup: return 0;
    default: return QProxyStyle::styleHint(hint, option, widget, data);
    }
}

void FluxarStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                const QWidget *widget) const
{
    const bool menuCheck = element == PE_IndicatorCheckBox || element == PE_IndicatorMenuCheckMark;
    if (menuCheck && qobject_cast<const QMenu *>(widget) && !(option->state & State_On))
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}
