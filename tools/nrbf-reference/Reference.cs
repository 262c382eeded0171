// nrbf-reference: the progress record written and read by the runtime's own
// BinaryFormatter, to hold our hand-written writer and reader to it.
//
//   encode [--lines]   a record as JSON on stdin      -> its Base64 text
//   decode [--lines]   Base64 text on stdin           -> the record as JSON
//   dump               Base64 text on stdin           -> the bytes, 16 a line, with offsets
//
// With --lines each input line is one record and each output line answers it; a line
// that fails prints "!reason" (encode) or {"error": "reason"} (decode), and the exit
// status is 1. The JSON form is described in README.md.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;
using System.Text.RegularExpressions;
using System.Threading;

namespace NrbfReference
{
    static class Program
    {
        static int Main(string[] args)
        {
            Thread.CurrentThread.CurrentCulture = CultureInfo.InvariantCulture;
            GameTypes.ResolveOnDemand();
            string verb = args.Length > 0 ? args[0] : "";
            bool lines = args.Length == 2 && args[1] == "--lines" && verb != "dump";
            if ((verb != "encode" && verb != "decode" && verb != "dump") || (args.Length > 1 && !lines))
            {
                Console.Error.WriteLine("usage: run.sh encode [--lines] | decode [--lines] | dump   (input on stdin)");
                return 2;
            }
            var output = new StreamWriter(Console.OpenStandardOutput(), new UTF8Encoding(false)) { NewLine = "\n" };
            string input;
            using (var r = new StreamReader(Console.OpenStandardInput(), new UTF8Encoding(false))) input = r.ReadToEnd();
            int status = 0;
            try
            {
                if (verb == "dump") Dump(Base64(input), output);
                else if (!lines) output.WriteLine(verb == "encode" ? Encode(input) : Decode(input, true));
                else
                    foreach (string raw in input.Split('\n'))
                    {
                        string line = raw.Trim();
                        if (line.Length == 0) continue;
                        try { output.WriteLine(verb == "encode" ? Encode(line) : Decode(line, false)); }
                        catch (BadInput e)
                        {
                            status = 1;
                            output.WriteLine(verb == "encode" ? "!" + e.Message : "{\"error\": " + JsonText.Quote(e.Message) + "}");
                        }
                    }
            }
            catch (BadInput e)
            {
                status = 1;
                Console.Error.WriteLine("nrbf-reference " + verb + ": " + e.Message);
            }
            output.Flush();
            return status;
        }

        static byte[] Base64(string text)
        {
            try { return Convert.FromBase64String(text.Trim()); }
            catch (FormatException e) { throw new BadInput("the input is not Base64 text: " + e.Message); }
        }

        static string Encode(string json)
        {
            var o = JsonText.Parse(json) as JsonObject;
            if (o == null) throw new BadInput("a record is one JSON object");
            FormatterTypeStyle style;
            object record = RecordBuilder.Build(o, out style);
            var bytes = new MemoryStream();
            new BinaryFormatter { TypeFormat = style }.Serialize(bytes, record);
            return Convert.ToBase64String(bytes.ToArray());
        }

        static string Decode(string text, bool pretty)
        {
            byte[] bytes = Base64(text);
            var stream = new MemoryStream(bytes, false);
            object root;
            try { root = new BinaryFormatter().Deserialize(stream); }
            catch (Exception e) when (!(e is BadInput))
            {
                throw new BadInput("the formatter cannot read the stream: " + e.GetType().Name + ": " + e.Message);
            }
            if (root == null || root.GetType().FullName != "ProgressManager+DataSave" ||
                root.GetType().Assembly.GetName().Name != GameTypes.AssemblyName)
                throw new BadInput("the stream's root is " + (root == null ? "null" : root.GetType().AssemblyQualifiedName) +
                                   ", not a ProgressManager+DataSave of " + GameTypes.AssemblyName);
            if (stream.Position != stream.Length)
                Console.Error.WriteLine("nrbf-reference decode: warning: " + (stream.Length - stream.Position) +
                                        " bytes after the end of the stream are ignored");
            bool untyped = WithoutMemberTypes(bytes);
            if (!untyped) MemberCheck.Run(bytes);
            return RecordPrinter.Print(root, untyped, pretty);
        }

        // Whether the root's class record (after the header and any library records, where
        // the formatter puts it) comes without member types: record kind 2 or 3.
        static bool WithoutMemberTypes(byte[] b)
        {
            int at = 17;
            while (at < b.Length && b[at] == 12)
            {
                at += 5;
                int length = 0, shift = 0;
                while (at < b.Length && shift < 35)
                {
                    length |= (b[at] & 0x7f) << shift;
                    shift += 7;
                    if ((b[at++] & 0x80) == 0) break;
                }
                at += length;
            }
            return at < b.Length && (b[at] == 2 || b[at] == 3);
        }

        static void Dump(byte[] bytes, TextWriter output)
        {
            for (int line = 0; line < bytes.Length; line += 16)
            {
                var hex = new StringBuilder();
                var text = new StringBuilder();
                for (int i = line; i < line + 16 && i < bytes.Length; i++)
                {
                    hex.Append(bytes[i].ToString("x2")).Append(' ');
                    text.Append(bytes[i] >= 0x20 && bytes[i] < 0x7f ? (char)bytes[i] : '.');
                }
                output.WriteLine(line.ToString("x6") + "  " + hex.ToString().PadRight(48) + " " + text);
            }
        }
    }

    /// List<T>'s private members that the stream carries.
    static class ListParts
    {
        const BindingFlags Private = BindingFlags.Instance | BindingFlags.NonPublic;

        public static Array Items(object list) { return (Array)list.GetType().GetField("_items", Private).GetValue(list); }

        public static int Version(object list) { return (int)list.GetType().GetField("_version", Private).GetValue(list); }

        public static void SetVersion(object list, int v) { list.GetType().GetField("_version", Private).SetValue(list, v); }

        public static int Capacity(object list) { return (int)list.GetType().GetProperty("Capacity").GetValue(list, null); }
    }

    /// A DataSave from the JSON form; keys left out take the values of a new record.
    static class RecordBuilder
    {
        const int MaxCapacity = 1 << 20;
        static readonly Regex LibraryForm =
            new Regex(@"^Mirabloc\.Game, Version=(\d{1,5}\.\d{1,5}\.\d{1,5}\.\d{1,5}), Culture=neutral, PublicKeyToken=null$");

        public static object Build(JsonObject o, out FormatterTypeStyle style)
        {
            var known = new HashSet<string> { "library", "typeFormat", "adsShowKBits" };
            foreach (string[] f in GameTypes.DataSaveFields) known.Add(f[0]);
            foreach (var e in o.Entries)
                if (!known.Contains(e.Key)) throw new BadInput("unknown key \"" + e.Key + "\"");

            object v;
            string version = GameTypes.DefaultVersion;
            if (o.TryGet("library", out v))
            {
                Match m = v is string ? LibraryForm.Match((string)v) : Match.Empty;
                if (!m.Success) throw new BadInput("library: only \"" + GameTypes.AssemblyName + ", Version=A.B.C.D, Culture=neutral, PublicKeyToken=null\" can be stored");
                version = new Version(m.Groups[1].Value).ToString();
                foreach (string part in version.Split('.'))
                    if (int.Parse(part) > 65534) throw new BadInput("library: version parts go up to 65534");
            }
            style = FormatterTypeStyle.TypesAlways;
            if (o.TryGet("typeFormat", out v) && !"TypesAlways".Equals(v))
            {
                if (!"TypesWhenNeeded".Equals(v)) throw new BadInput("typeFormat: \"TypesAlways\" or \"TypesWhenNeeded\"");
                style = FormatterTypeStyle.TypesWhenNeeded;
            }

            GameTypes types = GameTypes.Of(version);
            object record = Activator.CreateInstance(types.DataSave);
            var labels = new Dictionary<string, object>();
            foreach (string[] f in GameTypes.DataSaveFields)
            {
                string key = f[0];
                bool given = o.TryGet(key, out v);
                object value;
                switch (f[1])
                {
                    case "int": value = given ? Int(v, key) : key == "version" || key == "countLaunch" ? 1 : key.StartsWith("boost") ? 3 : 0; break;
                    case "bool": value = given ? Bool(v, key) : key != "isBackMoveNow"; break;
                    case "float": value = Float(o); break;
                    case "ints": value = given ? List(typeof(List<int>), key, v, null, null) : new List<int> { 0, 0, 0 }; break;
                    default:
                        if (!given) value = Activator.CreateInstance(types.BlockList);
                        else value = key == "blocksPrevious" && SameAs(v) != null
                            ? SameList(v, types.DataSave.GetField("blocksCurrent").GetValue(record))
                            : List(types.BlockList, key, v, types, labels);
                        break;
                }
                types.DataSave.GetField(key).SetValue(record, value);
            }
            return record;
        }

        static string Show(object v)
        {
            if (v == null) return "null";
            if (v is string) return JsonText.Quote((string)v);
            if (v is bool) return (bool)v ? "true" : "false";
            if (v is JsonNumber) return v.ToString();
            return v is JsonObject ? "an object" : "an array";
        }

        static int Int(object v, string where)
        {
            int r;
            var n = v as JsonNumber;
            if (n == null || !Regex.IsMatch(n.Text, @"^-?\d+$") ||
                !int.TryParse(n.Text, NumberStyles.AllowLeadingSign, CultureInfo.InvariantCulture, out r))
                throw new BadInput(where + ": a 32-bit integer, not " + Show(v));
            return r;
        }

        static bool Bool(object v, string where)
        {
            if (!(v is bool)) throw new BadInput(where + ": true or false, not " + Show(v));
            return (bool)v;
        }

        static int Bits(float f) { return BitConverter.ToInt32(BitConverter.GetBytes(f), 0); }

        static float Float(JsonObject o)
        {
            object v, b;
            float f = 1f;
            bool hasValue = o.TryGet("adsShowK", out v);
            if (hasValue)
            {
                if (v is JsonNumber)
                {
                    double d = double.Parse(((JsonNumber)v).Text, CultureInfo.InvariantCulture);
                    if (Math.Abs(d) > float.MaxValue) throw new BadInput("adsShowK: beyond a 32-bit float");
                    f = float.Parse(((JsonNumber)v).Text, NumberStyles.Float, CultureInfo.InvariantCulture);
                }
                else if ("NaN".Equals(v)) f = float.NaN;
                else if ("Infinity".Equals(v)) f = float.PositiveInfinity;
                else if ("-Infinity".Equals(v)) f = float.NegativeInfinity;
                else throw new BadInput("adsShowK: a number, \"NaN\", \"Infinity\" or \"-Infinity\", not " + Show(v));
            }
            if (!o.TryGet("adsShowKBits", out b)) return f;
            var s = b as string;
            uint bits;
            if (s == null || !Regex.IsMatch(s, "^0x[0-9A-Fa-f]{8}$") ||
                !uint.TryParse(s.Substring(2), NumberStyles.AllowHexSpecifier, CultureInfo.InvariantCulture, out bits))
                throw new BadInput("adsShowKBits: \"0x\" and 8 hex digits, not " + Show(b));
            float fromBits = BitConverter.ToSingle(BitConverter.GetBytes(bits), 0);
            if (hasValue && (float.IsNaN(f) ? !float.IsNaN(fromBits) : Bits(f) != Bits(fromBits)))
                throw new BadInput("adsShowK and adsShowKBits name different floats");
            return fromBits;
        }

        static string SameAs(object v)
        {
            object s;
            var o = v as JsonObject;
            return o != null && o.TryGet("sameAs", out s) ? (s as string ?? "?") : null;
        }

        // blocksPrevious given as {"sameAs": "blocksCurrent", ...}: the current list itself;
        // whatever else it repeats must agree with it.
        static object SameList(object v, object current)
        {
            if (SameAs(v) != "blocksCurrent") throw new BadInput("blocksPrevious: \"sameAs\" can only name \"blocksCurrent\"");
            if (current == null) throw new BadInput("blocksPrevious: \"sameAs\" names a null list");
            object x;
            var o = (JsonObject)v;
            if (o.TryGet("capacity", out x) && Int(x, "blocksPrevious.capacity") != ListParts.Capacity(current) ||
                o.TryGet("_version", out x) && Int(x, "blocksPrevious._version") != ListParts.Version(current) ||
                o.TryGet("items", out x) && x is List<object> && ((List<object>)x).Count != 0 && ((List<object>)x).Count != ((IList)current).Count)
                throw new BadInput("blocksPrevious: is \"sameAs\" blocksCurrent but differs from it");
            return current;
        }

        // A list: null, a plain array of items, or {"capacity", "_version", "items", "tail"}.
        // `types` is null for the int list.
        static object List(Type listType, string key, object v, GameTypes types, Dictionary<string, object> labels)
        {
            if (v == null) return null;
            List<object> items = v as List<object>, tail = null;
            int? capacity = null, version = null;
            var o = v as JsonObject;
            if (items == null && o == null) throw new BadInput(key + ": null, an array of items or a list object, not " + Show(v));
            if (o != null)
            {
                items = new List<object>();
                foreach (var e in o.Entries)
                {
                    switch (e.Key)
                    {
                        case "capacity":
                            capacity = Int(e.Value, key + ".capacity");
                            if (capacity < 0 || capacity > MaxCapacity) throw new BadInput(key + ".capacity: 0 to " + MaxCapacity);
                            break;
                        case "_version": version = Int(e.Value, key + "._version"); break;
                        case "items":
                        case "tail":
                            var a = e.Value as List<object>;
                            if (a == null) throw new BadInput(key + "." + e.Key + ": an array, not " + Show(e.Value));
                            if (e.Key == "items") items = a; else tail = a;
                            break;
                        default: throw new BadInput(key + ": unknown key \"" + e.Key + "\" (a list takes capacity, _version, items, tail)");
                    }
                }
            }
            object list = capacity.HasValue ? Activator.CreateInstance(listType, capacity.Value) : Activator.CreateInstance(listType);
            var asList = (IList)list;
            for (int i = 0; i < items.Count; i++) asList.Add(Item(items[i], key + "[" + i + "]", types, labels));
            if (capacity.HasValue && ListParts.Capacity(list) != capacity.Value)
                throw new BadInput(key + ": capacity " + capacity + " is less than its " + items.Count + " items");
            if (tail != null)
            {
                Array slots = ListParts.Items(list);
                if (items.Count + tail.Count > slots.Length)
                    throw new BadInput(key + ".tail: " + tail.Count + " values do not fit after " + items.Count + " items in capacity " + slots.Length);
                for (int i = 0; i < tail.Count; i++) slots.SetValue(Item(tail[i], key + ".tail[" + i + "]", types, labels), items.Count + i);
            }
            if (version.HasValue) ListParts.SetVersion(list, version.Value);
            return list;
        }

        // An int, or a block: {"posX", "posY"}, [x, y], null, or {"sameAs": label} for an
        // earlier block object.
        static object Item(object v, string where, GameTypes types, Dictionary<string, object> labels)
        {
            if (types == null) return Int(v, where);
            if (v == null) return null;
            int? x = null, y = null;
            object block = null;
            if (v is List<object>)
            {
                var a = (List<object>)v;
                if (a.Count != 2) throw new BadInput(where + ": a block as an array is [posX, posY]");
                x = Int(a[0], where + ".posX");
                y = Int(a[1], where + ".posY");
            }
            else if (v is JsonObject)
            {
                foreach (var e in ((JsonObject)v).Entries)
                {
                    if (e.Key == "posX") x = Int(e.Value, where + ".posX");
                    else if (e.Key == "posY") y = Int(e.Value, where + ".posY");
                    else if (e.Key == "sameAs")
                    {
                        if (!(e.Value is string) || !labels.TryGetValue((string)e.Value, out block))
                            throw new BadInput(where + ": \"sameAs\" " + Show(e.Value) + " names no earlier block");
                    }
                    else throw new BadInput(where + ": unknown key \"" + e.Key + "\" (a block takes posX, posY, sameAs)");
                }
            }
            else throw new BadInput(where + ": a block {\"posX\": X, \"posY\": Y}, [X, Y] or null, not " + Show(v));
            FieldInfo px = types.BlockData.GetField("posX"), py = types.BlockData.GetField("posY");
            if (block != null)
            {
                if ((x.HasValue && x != (int)px.GetValue(block)) || (y.HasValue && y != (int)py.GetValue(block)))
                    throw new BadInput(where + ": not the position of the block it is \"sameAs\"");
            }
            else
            {
                if (!x.HasValue || !y.HasValue) throw new BadInput(where + ": a block needs posX and posY");
                block = Activator.CreateInstance(types.BlockData);
                px.SetValue(block, x.Value);
                py.SetValue(block, y.Value);
            }
            labels[where] = block;
            return block;
        }
    }

    /// A DataSave as the JSON that RecordBuilder reads back (the layout of the fixtures).
    static class RecordPrinter
    {
        sealed class Identity : IEqualityComparer<object>
        {
            public new bool Equals(object a, object b) { return ReferenceEquals(a, b); }
            public int GetHashCode(object o) { return System.Runtime.CompilerServices.RuntimeHelpers.GetHashCode(o); }
        }

        public static string Print(object record, bool untyped, bool pretty)
        {
            Type t = record.GetType();
            var fields = new List<string> { Pair("library", JsonText.Quote(t.Assembly.FullName)) };
            if (untyped) fields.Add(Pair("typeFormat", "\"TypesWhenNeeded\""));
            var seen = new Dictionary<object, string>(new Identity());
            foreach (string[] f in GameTypes.DataSaveFields)
            {
                object v = t.GetField(f[0]).GetValue(record);
                string text;
                switch (f[1])
                {
                    case "int": text = ((int)v).ToString(CultureInfo.InvariantCulture); break;
                    case "bool": text = (bool)v ? "true" : "false"; break;
                    case "float": text = FloatText((float)v); break;
                    default:
                        bool same = f[0] == "blocksPrevious" && v != null && ReferenceEquals(v, t.GetField("blocksCurrent").GetValue(record));
                        text = List(f[0], v, f[1] == "blocks", same, seen, pretty);
                        break;
                }
                fields.Add(Pair(f[0], text));
                if (f[1] == "float")
                    fields.Add(Pair("adsShowKBits", "\"0x" + BitConverter.ToUInt32(BitConverter.GetBytes((float)v), 0).ToString("X8") + "\""));
            }
            return pretty ? "{\n  " + string.Join(",\n  ", fields) + "\n}" : "{" + string.Join(", ", fields) + "}";
        }

        static string Pair(string key, string value) { return JsonText.Quote(key) + ": " + value; }

        // The shortest decimal that reads back as the same float, with ".0" on whole numbers.
        public static string FloatText(float f)
        {
            if (float.IsNaN(f)) return "\"NaN\"";
            if (float.IsInfinity(f)) return f > 0 ? "\"Infinity\"" : "\"-Infinity\"";
            string s = f.ToString("R", CultureInfo.InvariantCulture);
            for (int digits = 1; digits <= 9; digits++)
            {
                string t = f.ToString("G" + digits, CultureInfo.InvariantCulture);
                if (BitConverter.ToInt32(BitConverter.GetBytes(float.Parse(t, CultureInfo.InvariantCulture)), 0) ==
                    BitConverter.ToInt32(BitConverter.GetBytes(f), 0))
                {
                    s = t;
                    break;
                }
            }
            return Regex.IsMatch(s, @"^-?\d+$") ? s + ".0" : s;
        }

        static string List(string key, object list, bool blocks, bool sameAsCurrent, Dictionary<object, string> seen, bool pretty)
        {
            if (list == null) return "null";
            Array slots = ListParts.Items(list);
            int count = ((IList)list).Count, end = slots.Length;
            while (end > count && (blocks ? slots.GetValue(end - 1) == null : (int)slots.GetValue(end - 1) == 0)) end--;
            var b = new StringBuilder("{");
            if (sameAsCurrent) b.Append("\"sameAs\": \"blocksCurrent\", ");
            b.Append("\"capacity\": ").Append(slots.Length).Append(", \"_version\": ").Append(ListParts.Version(list));
            b.Append(", \"items\": ").Append(Items(key + "[", slots, 0, count, blocks, !sameAsCurrent, seen, pretty));
            if (end > count) b.Append(", \"tail\": ").Append(Items(key + ".tail[", slots, count, end, blocks, !sameAsCurrent, seen, pretty));
            return b.Append('}').ToString();
        }

        static string Items(string label, Array slots, int from, int to, bool blocks, bool mark, Dictionary<object, string> seen, bool pretty)
        {
            var parts = new List<string>();
            for (int i = from; i < to; i++)
            {
                object v = slots.GetValue(i);
                if (!blocks) { parts.Add(((int)v).ToString(CultureInfo.InvariantCulture)); continue; }
                if (v == null) { parts.Add("null"); continue; }
                Type t = v.GetType();
                string text = "{\"posX\": " + t.GetField("posX").GetValue(v) + ", \"posY\": " + t.GetField("posY").GetValue(v);
                string first;
                if (mark && seen.TryGetValue(v, out first)) text += ", \"sameAs\": " + JsonText.Quote(first);
                else if (mark) seen[v] = label + (i - from) + "]";
                parts.Add(text + "}");
            }
            if (!blocks || !pretty || parts.Count == 0) return "[" + string.Join(", ", parts) + "]";
            return "[\n    " + string.Join(",\n    ", parts) + "\n  ]";
        }
    }

    /// The formatter fills members by name: it quietly defaults a member the stream lacks and
    /// drops one it does not know. This reads the stream once more with surrogates that only
    /// note what each object arrives with, and compares that with the classes.
    sealed class MemberCheck : ISurrogateSelector, ISerializationSurrogate
    {
        readonly List<string> problems = new List<string>();

        public static void Run(byte[] bytes)
        {
            var check = new MemberCheck();
            try { new BinaryFormatter { SurrogateSelector = check }.Deserialize(new MemoryStream(bytes, false)); }
            catch (Exception e) { check.problems.Add("the member check cannot read the stream (" + e.Message + ")"); }
            if (check.problems.Count > 0)
                throw new BadInput("the formatter reads the stream, but its members are not the record's: " + string.Join("; ", check.problems));
        }

        static bool Checked(Type t)
        {
            if (t.IsArray) return false;
            if (t.Assembly.GetName().Name == GameTypes.AssemblyName) return true;
            return t.IsGenericType && t.GetGenericTypeDefinition() == typeof(List<>);
        }

        // The serialized members of a class: its fields in order, or List<T>'s three.
        static List<KeyValuePair<string, Type>> Expected(Type t)
        {
            var r = new List<KeyValuePair<string, Type>>();
            if (t.IsGenericType)
            {
                r.Add(new KeyValuePair<string, Type>("_items", t.GetGenericArguments()[0].MakeArrayType()));
                r.Add(new KeyValuePair<string, Type>("_size", typeof(int)));
                r.Add(new KeyValuePair<string, Type>("_version", typeof(int)));
                return r;
            }
            foreach (FieldInfo f in t.GetFields(BindingFlags.Instance | BindingFlags.Public | BindingFlags.DeclaredOnly))
                r.Add(new KeyValuePair<string, Type>(f.Name, f.FieldType));
            return r;
        }

        public ISerializationSurrogate GetSurrogate(Type type, StreamingContext context, out ISurrogateSelector selector)
        {
            selector = Checked(type) ? this : null;
            return Checked(type) ? this : null;
        }

        public void ChainSelector(ISurrogateSelector selector) { }

        public ISurrogateSelector GetNextSelector() { return null; }

        public void GetObjectData(object obj, SerializationInfo info, StreamingContext context) { throw new NotSupportedException(); }

        public object SetObjectData(object obj, SerializationInfo info, StreamingContext context, ISurrogateSelector selector)
        {
            var got = new List<SerializationEntry>();
            foreach (SerializationEntry e in info) got.Add(e);
            List<KeyValuePair<string, Type>> want = Expected(obj.GetType());
            string where = obj.GetType().FullName.Split('[')[0];
            var gotNames = got.ConvertAll(e => e.Name);
            var wantNames = want.ConvertAll(w => w.Key);
            if (string.Join(",", gotNames) != string.Join(",", wantNames))
                Note(where + " arrives with the members (" + string.Join(", ", gotNames) + "), not (" + string.Join(", ", wantNames) + ")");
            for (int i = 0; i < got.Count && i < want.Count; i++)
                if (got[i].Name == want[i].Key && got[i].Value != null && got[i].ObjectType != want[i].Value)
                    Note(where + "." + want[i].Key + " is declared as " + got[i].ObjectType + ", not " + want[i].Value);
            return obj;
        }

        void Note(string problem)
        {
            if (!problems.Contains(problem)) problems.Add(problem);
        }
    }
}
