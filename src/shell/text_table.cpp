/*
 * Holds every fixed text the screens draw, addressed by its position in the table: menu labels and
 * option values, result headings, a run of eight "NOW LOADING" banners, and Japanese help and
 * message lines. LoadingFrame draws the entry at TXT_LOADING plus the clock modulo 8. Its eight
 * banners must therefore stay consecutive, and their order sets the animation.
 */
#include "shell/text_table.h"

// Each index is part of the lookup, so inserting or removing an entry shifts every later text. The
// empty strings at 52..55 and 78..79 only hold their places. The last entry is a null end marker
// rather than text.
const char* const TextTable[TEXT_COUNT] = {
    "PLAYER REST",  // 0
    "SCREEN MODE",  // 1
    "COLOUR MODE",  // 2
    "FRAME RATE",  // 3
    "FRAME CONTROL",  // 4
    "PLAY VOICE",  // 5
    "BGM VOLUME",  // 6
    "SE VOLUME",  // 7
    "KEY ASSIGN",  // 8
    "EXIT",  // 9
    "FULL",  // 10
    "WINDOW",  // 11
    "32BIT",  // 12
    "16BIT",  // 13
    "60FPS",  // 14
    "30FPS",  // 15
    "VSYNC",  // 16
    "TIMER",  // 17
    "ON",  // 18
    "OFF",  // 19
    "JUMP",  // 20
    "ATTACK",  // 21
    "PAUSE",  // 22
    "DEFAULT SETTING",  // 23
    "EXIT",  // 24
    "START GAME",  // 25
    "REGIST NEU ENTRY",  // 26
    "EXPURGATE ENTRY",  // 27
    "ETUDE",  // 28
    "NOCTURNE",  // 29
    "KNIGHTMARE",  // 30
    "RECORD REPLAY FILE?",  // 31
    "YES",  // 32
    "QUIT GAME",  // 33
    "NO",  // 34
    "AREA RETRY",  // 35
    "JABBERWOCKBEAT",  // 36
    "MARCHRABBITNAUT",  // 37
    "HUMPTYEMBRYO",  // 38
    "ARE YOU SURE?",  // 39
    "AREA COMPLETED",  // 40
    "AREA LAPTIME",  // 41
    "GET GEMS",  // 42
    "GET DIAMONDS",  // 43
    "MISSED PLAYERS",  // 44
    "ESTIMATION",  // 45
    "NO MISS",  // 46
    "HURRY UP",  // 47
    "TOTAL GET GEMS",  // 48
    "TOTAL TIME",  // 49
    "PLAY TIME",  // 50
    "NEW RECORD",  // 51
    "",  // 52
    "",  // 53
    "",  // 54
    "",  // 55
    "■■□□ NOW LOADING ■■□□",  // 56
    "□■□□ NOW LOADING □■□□",  // 57
    "□■■□ NOW LOADING □■■□",  // 58
    "□□■□ NOW LOADING □□■□",  // 59
    "□□■■ NOW LOADING □□■■",  // 60
    "□□□■ NOW LOADING □□□■",  // 61
    "■□□■ NOW LOADING ■□□■",  // 62
    "■□□□ NOW LOADING ■□□□",  // 63
    "プレイヤー初期ストック数を変更します",  // 64
    "全画面/ウィンドウモードを切り替えます",  // 65
    "画面のカラービット数を変更します",  // 66
    "フレームレートを変更します",  // 67
    "フレームレート制御方法を切り替えます",  // 68
    "音声再生のオン/オフを切り替えます",  // 69
    "音楽再生の音量を変更します",  // 70
    "効果音再生の音量を変更します",  // 71
    "操作ボタンの割り当てを変更します",  // 72
    "このメニューを終了します",  // 73
    "エントリを選択して下さい",  // 74
    "難易度を選択して下さい",  // 75
    "なまえをいれてください",  // 76
    "正気ですか？",  // 77
    "",  // 78
    "",  // 79
    "タイトル画面に戻ります",  // 80
    "ゲームを再開します",  // 81
    "エリアの最初からやり直します",  // 82
    "コンフィグを設定します",  // 83
    "ジャンプ/スライドダッシュ/決定ボタン",  // 84
    "アタック/取消ボタン",  // 85
    "ポーズボタン",  // 86
    "ボタン設定を初期化します",  // 87
    "このメニューを終了します",  // 88
    "ゲームを開始します",  // 89
    "新規エントリを作成します",  // 90
    "エントリを削除します",  // 91
    "マイルドな簡易難易度です",  // 92
    "フルセットな本格難易度です",  // 93
    "クレイジーな鬼畜難易度です",  // 94
    "りぷれいをほぞんしますか？",  // 95
    "ゲームを開始します",  // 96
    "タイムアタックモード",  // 97
    "ゲームの進行状況",  // 98
    "コンフィグを設定します",  // 99
    "ゲームを終了します",  // 100
    "次はNOCTURNE難易度に挑戦してみよう！",  // 101
    "実は更に難しい難易度があるんだ！",  // 102
    "おめでとう！流石にこれより難しいのは用意してないぞ！",  // 103
    nullptr,  // 104: end of the table
};
