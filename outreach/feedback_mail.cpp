/*
 * Composes the feedback mail's subject and body from a fixed table with one row per language.
 * reset comes first and supplies the version; ContactDetails then looks up the row and joins its
 * labels with the stored values. The player's part is built as MyMess, and MySpecs is the device
 * lines followed by that same text. The results stay in the object for the caller to read, and
 * nothing is sent from here.
 */
#include "outreach/feedback_mail.h"

#include <array>

namespace tamboril {

namespace {

// The texts of one language, as the mail shows them: each label is followed by its value at once, or
// ends its line.
struct MailTexts {
    // The key of the row. It is compared byte for byte, so the spelling and the capitals count:
    // "chineses" and "chineseT" are two different rows.
    std::string_view language;
    // Copied to GameName as well as written after gameLabel in the body.
    std::string_view gameName;
    std::string_view subject;
    // Brings its own comma; ContactDetails adds the blank line after it.
    std::string_view greeting;
    // A label must carry its own colon and spacing, because ContactDetails puts the value directly
    // behind it.
    std::string_view gameLabel;
    std::string_view versionLabel;
    // Ends its line with no value, leaving room for the player to type; levelLabel does the same.
    std::string_view issueLabel;
    std::string_view levelLabel;
    // The last text of the body, with no line break after it, so the mail ends where the comment
    // is to be written.
    std::string_view commentLabel;
    // The three device labels appear in MySpecs and not in MyMess.
    std::string_view osLabel;
    std::string_view manufacturerLabel;
    std::string_view modelLabel;
};

// clang-format off
constexpr std::array<MailTexts, 25> mailTexts{{
    {"english", "tamborilwood", "Regarding Issue/Feedback", "Hello Korvex,", "Game: ", "For Version: ", "Write Your Issue : ", "For Level: ", "Comment : ", "Device OS : ", "Device Manufacturer : ", "Device Model : "},
    {"arabic", "غابة تامبوريل", "فيما يتعلق بمسألة أو ردود الفعل", "مرحبا Korvex,", "لعبه: ", "للإصدار: ", "اكتب مشكلتك : ", "للمستوى: ", "تعليق : ", "نظام تشغيل الجهاز : ", "الشركة المصنعة للجهاز : ", "طراز الجهاز : "},
    {"french", "Bois de Tamboril", "concernant le problème ou les commentaires", "bonjour Korvex,", "Jeu: ", "pour la version: ", "écrire votre problème: ", "pour le niveau: ", "commentaire: ", "système d'exploitation de l'appareil : ", "Fabricant de l'appareil : ", "Modèle d'appareil : "},
    {"german", "Tamborilwald", "in Bezug auf Problem oder Feedback", "Hallo Korvex,", "Spiel: ", "für Version: ", "schreibe dein Problem: ", "für das Niveau: ", "Kommentar: ", "Geräte-OS: ", "Gerätehersteller: ", "Gerätemodell: "},
    {"greek", "Δάσος Ταμπορίλ", "σχετικά με την έκδοση ή την ανατροφοδότηση", "Γεια σας Korvex,", "παιχνίδι: ", "για έκδοση: ", "γράψτε το πρόβλημά σας: ", "για επίπεδο: ", "σχόλιο: ", "OS:", "κατασκευαστή συσκευών: ", "μοντέλο συσκευής: "},
    {"italian", "Bosco di Tamboril", "per quanto riguarda la questione o il feedback", "ciao Korvex,", "gioco: ", "per versione: ", "scrivi il tuo problema: ", "per livello: ", "commento: ", "Sistema operativo del dispositivo: ", "produttore del dispositivo: ", "Modello del dispositivo: "},
    {"polish", "Las Tamboril", "dotyczące problemu lub opinii", "Witaj Korvex,", "gra: ", "dla wersji: ", "napisz swój problem: ", "na poziom: ", "komentarz: ", "System operacyjny:", "producent urządzenia: ", "model urządzenia: "},
    {"portuguese", "Bosque de Tamboril", "Em relação à questão / feedback", "ola Korvex,", "jogos: ", "para versão: ", "escreva seu problema: ", "para nível: ", "Comente: ", "SO do dispositivo: ", "fabricante do dispositivo: ", "modelo do dispositivo: "},
    {"russian", "Лес Тамборил", "относительно вопроса или обратной связи", "привет Korvex,", "игра: ", "для версии: ", "написать свой вопрос: ", "для уровня: ", "комментарий: ", "ОС устройства: ", "производитель устройств: ", "модель устройства: "},
    {"turkish", "Tamboril Ormanı", "Sayı / Geri Bildirim", "merhaba Korvex,", "oyun: ", "versiyon için: ", "Sorunu Yaz: ", "seviye için: ", "yorum Yap: ", "Cihaz işletim sistemi:", "cihaz üreticisi: ", "cihaz modeli: "},
    {"chineses", "坦博里尔森林", "关于问题或反馈", "你好Korvex,", "游戏: ", "版本: ", "写下你的问题: ", "为水平: ", "评论: ", "设备OS： ", "设备制造商: ", "设备模型: "},
    {"chineseT", "坦博里尔森林", "關於問題或反饋", "你好Korvex,", "游戏: ", "版本: ", "写下你的问题: ", "為水平: ", "評論: ", "設備OS： ", "设备制造商: ", "設備模型: "},
    {"danish", "Tamborilskoven", "vedrørende spørgsmål eller feedback", "Hello Korvex,", "spil: ", "for version: ", "skriv dit problem: ", "for niveau: ", "kommentar: ", "enhed os: ", "enhed producent: ", "enhedsmodel: "},
    {"japanese", "タンボリルの森", "問題やフィードバックに関して", "こんにちはKorvex,", "ゲーム: ", "バージョン: ", "あなたの問題を書く: ", "レベルの: ", "コメント: ", "デバイスのOS：", "デバイスメーカー: ", "デバイスモデル: "},
    {"korean", "탐보릴 숲", "문제 또는 피드백 관련", "안녕하십니까?,", "경기: ", "버전: ", "문제를 적어 라.: ", "수준: ", "논평: ", "장치 운영 체제 : ", "장치 제조업체: ", "장치 모델: "},
    {"malay", "Hutan Tamboril", "mengenai isu atau maklum balas", "hello Korvex,", "permainan: ", "untuk versi: ", "tulis isu anda: ", "untuk tahap: ", "komen: ", "peranti os: ", "pengeluar peranti: ", "model peranti: "},
    {"spanish", "Bosque de Tamboril", "con respecto a la cuestión o comentarios", "hola Korvex,", "juego: ", "para la versión: ", "escribe tu problema: ", "para el nivel: ", "comentario: ", "dispositivo os: ", "fabricante del dispositivo: ", "modelo de dispositivo: "},
    {"swedish", "Tamborilskogen", "angående problem eller feedback", "hej Korvex,", "spel: ", "för version: ", "skriv din fråga: ", "för nivå: ", "kommentar: ", "enhet os:", "enhetstillverkare: ", "enhetsmodell: "},
    {"vietnamese", "Rừng Tamboril", "về vấn đề hoặc phản hồi", "xin chào Korvex,", "trò chơi: ", "cho phiên bản: ", "viết vấn đề của bạn: ", "cho cấp độ: ", "bình luận: ", "thiết bị os:", "nhà sản xuất thiết bị: ", "mô hình thiết bị: "},
    {"dutch", "Tamborilwoud", "over kwestie of feedback", "hallo Korvex,", "spel: ", "voor versie: ", "schrijf uw probleem op: ", "voor niveau: ", "commentaar: ", "apparaat os:", "apparaatfabrikant: ", "apparaat model: "},
    {"czech", "Tamborilský les", "týkající se problému nebo zpětné vazby", "ahoj Korvex,", "hra: ", "pro verzi: ", "napište svůj problém: ", "pro úroveň: ", "komentář: ", "zařízení os:", "výrobce zařízení: ", "model zařízení: "},
    {"hindi", "तांबोरिल वन", "समस्या / प्रतिक्रिया के संबंध में", "हैलो Korvex,", "खेल: ", "संस्करण के लिए: ", "अपना अंक लिखें:", "स्तर के लिए: ", "टिप्पणी : ", "डिवाइस ओएस:", "डिवाइस निर्माता: ", "डिवाइस का मॉडल : "},
    {"thailand", "ป่าแทมโบริล", "เกี่ยวกับปัญหา / ข้อเสนอแนะ", "สวัสดี Korvex,", "เกม: ", "สำหรับเวอร์ชั่น: ", "เขียนปัญหาของคุณ:", "สำหรับระดับ: ", "ความคิดเห็น: ", "อุปกรณ์ OS: ", "ผู้ผลิตอุปกรณ์: ", "รุ่นอุปกรณ์: "},
    {"hungarian", "Tamboril-erdő", "A kiadásról / visszajelzésről", "szia korvex,", "Játszma, meccs: ", "verzióhoz: ", "Írja ki kérdését: ", "Szintre: ", "Megjegyzés: ", "Eszköz operációs rendszer: ", "Készülék gyártója: ", "Eszközmodell: "},
    {"indonesia", "Hutan Tamboril", "Mengenai Masalah / Umpan Balik", "halo korvex,,", "Permainan: ", "untuk versi: ", "Tulis Masalah Anda: ", "Untuk Level: ", "Komentar: ", "OS Perangkat: ", "Produsen perangkat: ", "Model Perangkat: "},
}};
// clang-format on

const MailTexts* textsOf(std::string_view languageId) {
    // The first matching row wins, so an id may appear once in the table. The array size is fixed
    // at 25: a new language needs a larger number too, and a number larger than the rows would
    // leave blank rows that match an empty id.
    for (const MailTexts& texts : mailTexts) {
        if (texts.language == languageId) return &texts;
    }
    // The caller must test for null. A pointer that is not null stays valid for the whole run,
    // since the table is a constant at namespace scope.
    return nullptr;
}

}  // namespace

// Replaces the whole object, so texts composed earlier and any device values are gone afterwards.
// appVersion must not point into this object's own strings, as they are overwritten before it is
// read.
void FeedbackMail::reset(std::string_view appVersion) {
    *this = FeedbackMail{};
    // Set after the wipe, which would otherwise empty it again.
    version = appVersion;
}

// Builds the texts from scratch, so calling it again after a change of language leaves nothing of
// the former one. The version and the device values are read as they stand at the time of the
// call.
bool FeedbackMail::ContactDetails(std::string_view languageId) {
    const MailTexts* texts = textsOf(languageId);
    // Leaves before the first assignment, which is what keeps the earlier texts whole for an
    // unknown id.
    if (!texts) return false;
    GameName = texts->gameName;
    std::string message(texts->greeting);
    message += "\n\n";
    // The label is turned into a std::string first because a string_view cannot be joined with +
    // here. With version "1.2" the English lines read "Game: tamborilwood" and "For Version: 1.2",
    // followed by a blank line.
    message += std::string(texts->gameLabel) + GameName + "\n";
    message += std::string(texts->versionLabel) + version + "\n\n";
    message += std::string(texts->issueLabel) + "\n";
    message += std::string(texts->levelLabel) + "\n";
    message += texts->commentLabel;
    // The finished text is moved in, so message must not be used below this point.
    MyMess = std::move(message);
    subj = texts->subject;
    // Needs MyMess complete, since it is copied to the end. With MyOS empty the first line is the
    // label and nothing more.
    MySpecs = std::string(texts->osLabel) + MyOS + "\n" + std::string(texts->manufacturerLabel) + MyManufacturer +
              "\n" + std::string(texts->modelLabel) + MyModel + "\n\n" + MyMess;
    return true;
}

}  // namespace tamboril
