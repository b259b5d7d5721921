#!/bin/sh
# A stand-in converter for the wizard tests. It notes its arguments in
# $CONVERTIDOR_REGISTRO, copies the tables of $CONVERTIDOR_TABLAS (a folder)
# into $QTEMP, then writes $CONVERTIDOR_RESULTADO into the key Transformado
# of Velmora.ini in its current folder ("nunca": it never reports and waits
# to be ended). With CONVERTIDOR_SIGUE=1 it keeps running after it reported.
[ -n "$CONVERTIDOR_REGISTRO" ] && echo "$*" >> "$CONVERTIDOR_REGISTRO"
if [ -n "$CONVERTIDOR_TABLAS" ] && [ -n "$QTEMP" ]; then
    cp "$CONVERTIDOR_TABLAS"/* "$QTEMP"/
fi
resultado="${CONVERTIDOR_RESULTADO:-1}"
if [ "$resultado" = nunca ]; then
    while :; do sleep 1; done
fi
ini=Velmora.ini
sed -i "s/^Transformado=.*/Transformado=$resultado\r/" "$ini"
if [ "$CONVERTIDOR_SIGUE" = 1 ]; then
    while :; do sleep 1; done
fi
exit 0
