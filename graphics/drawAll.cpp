/*
 * Supplies the PostScript procedures as one constant text and defines them in a drawing context.
 * PSInitText() wraps the text once, PSInit(context) sends it and clears the context's procedure
 * variables, and PSInit() does the same for the current context. The procedures take their
 * arguments from the PostScript stack, so a caller must push them in the order in which the
 * definitions pop them. Several, such as oval, SU and roval, leave the matrix or the depth of
 * saved states changed for the caller to undo.
 */
#include "graphics/drawAll.h"
#include "platform/dps/DrawContext.h"
#include <QDebug>

namespace {

// Each piece ends in a newline, without which a closing def and a following end would run
// together. SU takes join, cap, width, flatness and miter limit in that order and ends in gsave,
// so a later grestore must match it. In frrb, firb and rbp, IH and IV are the straight sides: 100
// by 60 with radius 10 gives 80 and 40. flipH maps x to width - x, so a second flip undoes the
// first. pathtext carries an overrun in ovr: three characters 4 wide on a segment 10 long reach
// 12, so the next segment starts 2 in.
const char procedureSet[] =
    "/acsRect {moveto dup 0 exch rlineto exch 0 rlineto 0 exch neg rlineto closepath} def\n"
    "/oval {translate 2 copy 0 eq exch 0 eq or {pop pop newpath} {scale newpath 0.5 0.5 0.5 0 360 arc} ifelse} def\n"
    "/ovalPath {4 copy oval closepath neg exch neg exch 4 -1 roll 1 exch div 4 -1 roll 1 exch div scale translate} def\n"
    "/ff02 {oval gsave eofill grestore setgray matrix defaultmatrix setmatrix stroke} def\n"
    "/ffr2 {4 copy rectfill 5 -1 roll setgray rectstroke} def\n"
    "/line {moveto rlineto stroke} def\n"
    "/SU {setmiterlimit setflat setlinewidth setlinecap setlinejoin gsave} def\n"
    "/arrow {newpath moveto dup rotate -10 3 rlineto 3 -3 rlineto -3 -3 rlineto closepath gsave 0 setlinejoin stroke grestore fill neg rotate} def\n"
    "/plainarrow {gsave /y2 exch def /x2 exch def /y1 exch def /x1 exch def /y0 exch def /x0 exch def newpath x0 y0 translate 0 0 moveto rotate x1 y1 lineto x2 y2 lineto x1 y1 neg lineto closepath gsave 0 setlinejoin stroke grestore fill grestore} def\n"
    "/frrb {/rad exch def /IV exch rad 2 mul sub def /IH exch rad 2 mul sub def 0.5 0.5 translate exch rad add exch moveto rad neg 0 rad neg 0 rad neg rad rcurveto 0 IV rlineto 0 rad 0 rad rad rad rcurveto IH 0 rlineto rad 0 rad 0 rad rad neg rcurveto 0 IV neg rlineto 0 rad neg 0 rad neg rad neg rad neg rcurveto closepath stroke -0.5 -0.5 translate} def\n"
    "/firb {/rad exch def /IV exch rad 2 mul sub def /IH exch rad 2 mul sub def 0.5 0.5 translate exch rad add exch moveto rad neg 0 rad neg 0 rad neg rad rcurveto 0 IV rlineto 0 rad 0 rad rad rad rcurveto IH 0 rlineto rad 0 rad 0 rad rad neg rcurveto 0 IV neg rlineto 0 rad neg 0 rad neg rad neg rad neg rcurveto closepath fill -0.5 -0.5 translate} def\n"
    "/rbp {/rad exch def /IV exch rad 2 mul sub def /IH exch rad 2 mul sub def exch rad add exch moveto rad neg 0 rad neg 0 rad neg rad rcurveto 0 IV rlineto 0 rad 0 rad rad rad rcurveto IH 0 rlineto rad 0 rad 0 rad rad neg rcurveto 0 IV neg rlineto 0 rad neg 0 rad neg rad neg rad neg rcurveto closepath} def\n"
    "/pieceOfRadius {exch 0 exch rlineto 0 exch 2 copy dup dup rcurveto -90 rotate} def\n"
    "/strokedRoundBox {dup 0 exch moveto 3 copy pieceOfRadius pop 3 copy 3 -1 roll exch pieceOfRadius pop 3 copy pieceOfRadius pop 3 -1 roll exch pieceOfRadius pop closepath stroke} def\n"
    "/filledRoundBox {dup 0 exch moveto 3 copy pieceOfRadius pop 3 copy 3 -1 roll exch pieceOfRadius pop 3 copy pieceOfRadius pop 3 -1 roll exch pieceOfRadius pop closepath fill} def\n"
    "/roundBoxPath {dup 0 exch moveto 3 copy pieceOfRadius pop 3 copy 3 -1 roll exch pieceOfRadius pop 3 copy pieceOfRadius pop 3 -1 roll exch pieceOfRadius pop closepath} def\n"
    "/ffrb {5 copy firb 6 -1 roll setgray frrb} def\n"
    "/rbox {/h exch def /w exch def h 2 div add exch w 2 div add exch translate rotate w 2 div neg h 2 div neg w h rectstroke} def\n"
    "/rboxfilled {/h exch def /w exch def h 2 div add exch w 2 div add exch translate rotate w 2 div neg h 2 div neg w h rectfill} def\n"
    "/rffb {5 copy gsave rboxfilled grestore 6 -1 roll setgray rbox} def\n"
    "/roval {/h exch def /w exch def h 2 div add exch w 2 div add exch translate rotate w h w 2 div neg h 2 div neg gsave oval} def\n"
    "/rovalstroke {roval matrix defaultmatrix setmatrix stroke grestore} def\n"
    "/rovalfill {roval matrix defaultmatrix setmatrix fill grestore} def\n"
    "/rofs {5 copy gsave rovalfill grestore 6 -1 roll setgray rovalstroke} def\n"
    "/flipH {0 translate -1 1 scale} def\n"
    "/flipV {0 exch translate 1 -1 scale} def\n"
    "/pathtextdict 28 dict def\n"
    "/pathtext {pathtextdict begin /offset exch def /str exch def /pathdist 0 def /setdist offset def /charcount 0 def gsave flattenpath {movetoproc} {linetoproc} {curvetoproc} {closepathproc} pathforall grestore newpath end} def\n"
    "pathtextdict begin\n"
    // Measured only when a following character exists: a one-character first text needs a value.
    "/nextCharHalfWidth 0 def\n"
    "/movetoproc {/newy exch def /newx exch def /firstx newx def /firsty newy def /ovr 0 def newx newy transform /cpy exch def /cpx exch def} def\n"
    "/linetoproc {/oldx newx def /oldy newy def /newy exch def /newx exch def /dx newx oldx sub def /dy newy oldy sub def /dist dx dup mul dy dup mul add sqrt def dist 0 ne {/dsx dx dist div ovr mul def /dsy dy dist div ovr mul def oldx dsx add oldy dsy add transform /cpy exch def /cpx exch def /pathdist pathdist dist add def {getNextWidth setdist nextCharHalfWidth add pathdist le {charcount str length lt {setchar} {exit} ifelse} {/ovr setdist pathdist sub def exit} ifelse} loop} if} def\n"
    "/curvetoproc {(Error) print} def\n"
    "/closepathproc {firstx firsty linetoproc firstx firsty movetoproc} def\n"
    "/getNextWidth {charcount 1 add str length lt {/nextCharHalfWidth str charcount 1 add 1 getinterval stringwidth pop 2 div def} if} def\n"
    "/setchar {/char str charcount 1 getinterval def /charcount charcount 1 add def /charwidth char stringwidth pop def gsave cpx cpy itransform translate dy dx atan rotate 0 0 moveto char show currentpoint transform /cpy exch def /cpx exch def grestore /setdist setdist charwidth add def} def\n"
    "end\n"
    "/c /curveto load def\n"
    "/l /lineto load def\n"
    "/m /moveto load def\n"
    "/s /stroke load def\n"
    "/f /fill load def\n"
    "/S /scale load def\n"
    "/R /rotate load def\n"
    "/T /translate load def\n"
    "/L /setlinewidth load def\n"
    "/N /newpath load def\n"
    "/C /closepath load def\n";

} // namespace

const QByteArray& PSInitText()
{
    // fromRawData copies nothing, so the bytes must outlive the array; procedureSet has static
    // storage and does. The -1 drops the terminating zero, which would otherwise be sent with the
    // PostScript. sizeof gives the length of the text only while procedureSet stays an array and
    // not a pointer.
    static const QByteArray text = QByteArray::fromRawData(procedureSet, int(sizeof procedureSet - 1));
    return text;
}

void PSInit(DrawContext& context)
{
    // The definitions go out first and the variables are cleared after them, so values left by
    // earlier calls do not reach the procedures defined afresh.
    context.writePostScript(PSInitText());
    context.procedureVariables().clear();
}

void PSInit()
{
    // Without a current context there is nowhere to define the procedures: the call warns and
    // returns, and it has to be repeated once a context is current.
    if (DrawContext* context = DrawContext::current())
        PSInit(*context);
    else
        qWarning("PSInit: no current drawing context");
}
