// Just enough JSON for record descriptions: objects keep their key order and refuse a
// key given twice, numbers keep their text (so an int and a float are each read once, at
// their own width). Parsed values are JsonObject, List<object>, string, JsonNumber,
// bool, and null for JSON null.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.Text;

namespace NrbfReference
{
    sealed class BadInput : Exception
    {
        public BadInput(string message) : base(message) { }
    }

    sealed class JsonNumber
    {
        public readonly string Text;
        public JsonNumber(string text) { Text = text; }
        public override string ToString() { return Text; }
    }

    sealed class JsonObject
    {
        public readonly List<KeyValuePair<string, object>> Entries = new List<KeyValuePair<string, object>>();

        public bool TryGet(string key, out object value)
        {
            foreach (var e in Entries)
                if (e.Key == key) { value = e.Value; return true; }
            value = null;
            return false;
        }
    }

    sealed class JsonText
    {
        readonly string s;
        int at;

        JsonText(string text) { s = text; }

        public static object Parse(string text)
        {
            var p = new JsonText(text);
            object v = p.Value(0);
            p.Space();
            if (p.at != p.s.Length) throw p.Error("text after the value");
            return v;
        }

        BadInput Error(string what) { return new BadInput("JSON at character " + (at + 1) + ": " + what); }

        void Space()
        {
            while (at < s.Length && (s[at] == ' ' || s[at] == '\t' || s[at] == '\n' || s[at] == '\r')) at++;
        }

        bool Take(char c)
        {
            Space();
            if (at < s.Length && s[at] == c) { at++; return true; }
            return false;
        }

        void Expect(char c)
        {
            if (!Take(c)) throw Error("expected '" + c + "'");
        }

        object Value(int depth)
        {
            if (depth > 32) throw Error("nested too deeply");
            Space();
            if (at >= s.Length) throw Error("the text ends where a value belongs");
            char c = s[at];
            if (c == '{') return Object(depth);
            if (c == '[') return Array(depth);
            if (c == '"') return String();
            if (c == '-' || (c >= '0' && c <= '9')) return Number();
            foreach (var word in new[] { "true", "false", "null" })
                if (string.CompareOrdinal(s, at, word, 0, word.Length) == 0)
                {
                    at += word.Length;
                    return word == "null" ? null : (object)(word == "true");
                }
            throw Error("unexpected '" + c + "'");
        }

        JsonObject Object(int depth)
        {
            var o = new JsonObject();
            Expect('{');
            if (Take('}')) return o;
            do
            {
                Space();
                if (at >= s.Length || s[at] != '"') throw Error("expected a key");
                string key = String();
                object ignored;
                if (o.TryGet(key, out ignored)) throw Error("the key \"" + key + "\" is given twice");
                Expect(':');
                o.Entries.Add(new KeyValuePair<string, object>(key, Value(depth + 1)));
            } while (Take(','));
            Expect('}');
            return o;
        }

        List<object> Array(int depth)
        {
            var a = new List<object>();
            Expect('[');
            if (Take(']')) return a;
            do a.Add(Value(depth + 1)); while (Take(','));
            Expect(']');
            return a;
        }

        string String()
        {
            var b = new StringBuilder();
            at++;  // the opening quote
            for (;;)
            {
                if (at >= s.Length) throw Error("a string is not closed");
                char c = s[at++];
                if (c == '"') return b.ToString();
                if (c < ' ') throw Error("a control character inside a string");
                if (c != '\\') { b.Append(c); continue; }
                if (at >= s.Length) throw Error("a string is not closed");
                char e = s[at++];
                switch (e)
                {
                    case '"': case '\\': case '/': b.Append(e); break;
                    case 'b': b.Append('\b'); break;
                    case 'f': b.Append('\f'); break;
                    case 'n': b.Append('\n'); break;
                    case 'r': b.Append('\r'); break;
                    case 't': b.Append('\t'); break;
                    case 'u':
                        int code;
                        if (at + 4 > s.Length ||
                            !int.TryParse(s.Substring(at, 4), NumberStyles.AllowHexSpecifier, CultureInfo.InvariantCulture, out code))
                            throw Error("a bad \\u escape");
                        b.Append((char)code);
                        at += 4;
                        break;
                    default: throw Error("a bad escape \\" + e);
                }
            }
        }

        JsonNumber Number()
        {
            int from = at;
            if (s[at] == '-') at++;
            int digits = at;
            while (at < s.Length && char.IsDigit(s[at])) at++;
            if (at == digits) throw Error("a number without digits");
            if (at < s.Length && s[at] == '.')
            {
                at++;
                int fraction = at;
                while (at < s.Length && char.IsDigit(s[at])) at++;
                if (at == fraction) throw Error("a number without digits after its point");
            }
            if (at < s.Length && (s[at] == 'e' || s[at] == 'E'))
            {
                at++;
                if (at < s.Length && (s[at] == '+' || s[at] == '-')) at++;
                int exponent = at;
                while (at < s.Length && char.IsDigit(s[at])) at++;
                if (at == exponent) throw Error("a number without digits in its exponent");
            }
            return new JsonNumber(s.Substring(from, at - from));
        }

        public static string Quote(string v)
        {
            var b = new StringBuilder("\"");
            foreach (char c in v)
            {
                if (c == '"' || c == '\\') b.Append('\\').Append(c);
                else if (c < ' ') b.Append("\\u").Append(((int)c).ToString("x4"));
                else b.Append(c);
            }
            return b.Append('"').ToString();
        }
    }
}
